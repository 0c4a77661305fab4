// Generator tests: templates typed into the engine as marker comments and saved as .docx, the
// file-system domain over real folders, and the marker list after the first pass read back as
// one line per marker.
#pragma once

#include "host/word/model/document.h"
#include "kivo/generation/document_generator.h"
#include "kivo/generation_support/generation_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kivo_test {

// Command texts over the test folder: a REPEAT of its files and the MASTER holding it, an OPEN
// of the folder, and DISPLAYs of a file's name and text.
inline constexpr const char *kFiles = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
inline constexpr const char *kFilesMaster =
    "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
inline constexpr const char *kAll = "S:All:FileSys:Directory:Dir:FileSys:Directory::";
inline constexpr const char *kFileName = "F:Files:FileSys:File::SimpleName:SAAA:";
inline constexpr const char *kFileText = "F:Files:FileSys:File::Text:SAAA:";

// One piece of a template: text, or a marker comment with its keyword and command text.
struct Piece {
  const char *keyword;
  std::string text;
};

class GeneratorTest : public GenerationTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Types the pieces into a new document, saves it as the file and registers it; it stays
  // active.
  void makeTemplate(const std::string &fileName, const std::vector<Piece> &pieces);
  // Opens a copy of a fixture document (one LibreOffice wrote) in the test folder, registered.
  void openFixture(const std::string &name);
  // A generator over the active document, its first pass run in the mode.
  std::unique_ptr<KivoDocumentGenerator> firstPass(int mode, int regenerationMode = 0);
  // "L <image>" for LINK markers (folder paths shortened to "~"), else the marker's text, with
  // "/" before END markers, "*" on omitted LIMITs and "@n" for recursion levels.
  std::vector<std::string> listing(KivoMarkerList &markers) const;
  // The stored text form of a folder or file path in commands.
  static std::string escaped(const std::string &path);
  std::string folderPath(const std::string &relative = "") const;
  // The main text as one line for comparing reports: "|" for a paragraph mark, "<code=result>"
  // for a field, "#" for a picture, "[KEY]" for a
  // comment mark with its initials ("[KEY:text]" when texts is set), hidden text (other than
  // the marks, which are always hidden) in "{}", the test folder's path shortened to "~".
  std::string rendered(const host::word::Document &model, bool texts = false) const;
  // The status code of every log entry is in the log's lines; these are the entry texts.
  static std::vector<std::string> logLines(const host::word::automation::OpenDocument &document);
  // Generates the template (a file of the test folder) as a new report twice, the filled copy
  // refused and then allowed, from the same files, and expects every file the two runs write to
  // be the same, part by part in packages, but for the save time. Leaves no document open.
  void expectRoadsAgree(const std::string &templateName);

private:
  // The templates the test made or opened; with KIVO_ROADS_DIFFERENTIAL set, each is generated
  // both ways after the test.
  std::vector<std::string> templates_;
};

} // namespace kivo_test
