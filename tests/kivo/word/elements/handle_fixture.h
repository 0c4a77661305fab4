// Tests of the document and element handles against the word engine hosted as the running Word,
// on templates made by the engine or converted by LibreOffice, with the resource library loaded
// so that statuses carry their texts.
#pragma once

#include "host/win32/string_resources.h"
#include "kivo/word/elements/element_edits_fixture.h"
#include "kivo/word/elements/element_tree.h"
#include "kivo/word/elements/kivo_element.h"

#include <string>
#include <vector>

namespace kivo_test {

// The LibreOffice template: "Report [OPEN]heading./[MASTER][REPEAT]Name: [DISPLAY]NAME[ENDDISP]
// size [DISPLAY][ENDDISP]/[LIMIT]Only big.[ENDLIM][ENDREP][ENDMAST]/The end./": its marks by
// number and two positions of its text.
inline constexpr int kOpenMark = 1;
inline constexpr int kMasterMark = 2;
inline constexpr int kRepeatMark = 3;
inline constexpr int kNameMark = 4;
inline constexpr int kLimitMark = 8;
inline constexpr long kLimitText = 41;
inline constexpr long kTheEnd = 54;

class HandleTest : public ElementEditTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // The whole-document element of the active document.
  static KivoElement wholeDocument();
  // The element the n-th comment (from 1) starts, reached through the handles.
  static KivoElement elementOfMark(int index);
  // The element at Word's selection start..end, as the editors find it.
  static KivoElement elementAt(long start, long end);

private:
  host::win32::HINSTANCE resources_ = nullptr;
};

// The text of a message of the resource library.
std::string messageText(KivoMessageId id);

} // namespace kivo_test
