// Documents holding marker comments for the marker and comment-service tests: built with the
// layer's own comment insertion inside a Word edit, saved as .docx and opened again, or taken
// from a template LibreOffice wrote.
#pragma once

#include "kivo/domain/standard_domain.h"
#include "kivo/word/services/word_state_fixture.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <string>

namespace kivo_test {

class MarkerDocumentTest : public WordStateTest {
protected:
  void TearDown() override;

  // A marker of the type at the insertion point, which ends after it.
  static void mark(int type, int isEnd, const char *text);
  // Saves the active document under the name in the test's folder, closes it and opens the file.
  void saveAndReopen(const std::string &name);
  static void open(const std::filesystem::path &file);
  // The nested template below, built in the engine and read back from its .docx.
  void buildNestedTemplate();

  TempDir folder_;
};

// A domain registered while it lives, without classes: for LINK texts, which must name one.
class NamedDomain : public KivoStandardDomain {
public:
  explicit NamedDomain(const char *name);
  void loadSchema() override {}
};

// "Intro " [OPEN1] "Head " [LIMIT2] "outer " [LIMIT3] "inner " [ENDLIM4] " tail " [ENDLIM5] " "
// [DISPLAY6] "value" [ENDDISP7] " " [MASTER8] [REPEAT9] "row" [ENDREP10] [ENDMAST11] " end"
// with the two LIMITs carrying the same text; the marks stand at these positions.
inline constexpr int kNestedMarks[] = {6, 12, 19, 26, 33, 35, 41, 43, 44, 48, 49};
std::filesystem::path nestedTemplateFromLibreOffice();

} // namespace kivo_test
