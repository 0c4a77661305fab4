// The Word document layer end to end on a template LibreOffice wrote: opened by its handle, its
// element tree walked through the element handles, one command of each kind added through them,
// saved, and opened again with every marker paired; LibreOffice reads the result back with all
// its markers.
#include "kivo/word/elements/gen_doc.h"

#include "host/word/docx/check/structure_check.h"
#include "host/word/interfaces/word_calls.h"
#include "host/word_interop/libreoffice.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/word_facade_fixture.h"
#include "kivo/word/elements/element_tree.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/word_edit_bracket.h"
#include "kivo/word/services/word_marker.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace host::word::automation;

std::string annotation(const char *initials, const char *text) {
  return std::string("<office:annotation><dc:creator>Ann Author</dc:creator>"
                     "<meta:creator-initials>") +
         initials + "</meta:creator-initials><text:p>" + text + "</text:p></office:annotation>";
}

// "Orders [OPEN]of the week./[MASTER][REPEAT]Order [DISPLAY]NAME[ENDDISP][ENDREP][ENDMAST]/
// Totals follow here./Closing words./"
std::string templateText() {
  const char *repeat = "R:Orders:FileSys:File:Root:FileSys:Folder::";
  const char *master = "M:Orders:FileSys:File:Root:FileSys:Folder::";
  const char *name = "F:Orders:FileSys:File::name:";
  return std::string(
             R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:body><office:text>
  <text:p>Orders )") +
         annotation("OPEN", "C:FileSys:Folder:/orders") + "of the week.</text:p>\n  <text:p>" +
         annotation("MASTER", master) + annotation("REPEAT", repeat) + "Order " +
         annotation("DISPLAY", name) + "NAME" + annotation("ENDDISP", name) +
         annotation("ENDREP", repeat) + annotation("ENDMAST", master) +
         "</text:p>\n  <text:p>Totals follow here.</text:p>\n"
         "  <text:p>Closing words.</text:p>\n </office:text></office:body>\n</office:document>\n";
}

// The main text as Word counts it, a comment mark being one character 5: read in an edit, which
// shows the hidden marks.
std::string mainText() {
  KivoWordEdit edit;
  const std::u16string text =
      wordGet(wordGet(kivo_test::activeWordDocument(), &Document::get_Content), &Range::get_Text);
  return std::string(text.begin(), text.end());
}

int positionOf(const std::string &words) {
  const std::size_t at = mainText().find(words);
  EXPECT_NE(at, std::string::npos) << words << " not in " << mainText();
  return static_cast<int>(at);
}

// The element the selection start..end designates, as the editors find it.
KivoElement elementAt(int start, int end) {
  KivoStatus status;
  selectRange(status, start, end);
  int report = -1;
  KivoElement element = elementAtSelection(status, 1, 1, &report);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return element;
}

// Every START marker of the active document finds its END partner; answers the keywords of all
// marks in document order.
std::vector<std::string> pairedMarkers() {
  KivoWordEdit edit;
  std::vector<std::string> keywords;
  ComPtr<Comments> comments = wordGet(kivo_test::activeWordDocument(), &Document::get_Comments);
  for (LONG i = 1; i <= wordGet(comments, &Comments::get_Count); ++i) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    const std::u16string initials = wordGet(comment, &Comment::get_Initial);
    keywords.emplace_back(initials.begin(), initials.end());
    if (keywords.back().starts_with("END") || keywords.back() == "OPEN") {
      continue;
    }
    KivoStatus status;
    setCursor(status, wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start));
    KivoWordMarker start = commentMarkAtSelection(status);
    static_cast<void>(start.findEndPartnerByKeyword(status));
    EXPECT_TRUE(status.isOk()) << keywords.back() << " " << i << ": " << status.getMessage();
  }
  return keywords;
}

// The initials of the annotations in a flat ODT LibreOffice wrote, in document order.
std::vector<std::string> libreOfficeInitials(const std::filesystem::path &fodt) {
  std::ifstream in(fodt);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex initials("<meta:creator-initials>([A-Z]+)</meta:creator-initials>");
  std::vector<std::string> found;
  for (std::sregex_iterator it(xml.begin(), xml.end(), initials), end; it != end; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

using HandlesInterop = kivo_test::WordFacadeTest;

TEST_F(HandlesInterop, CommandsAddedThroughTheHandlesToALibreOfficeTemplateStayPaired) {
  kivo_test::TempDir dir;
  const std::filesystem::path source = dir.path() / "orders.fodt";
  std::ofstream(source) << templateText();
  const std::filesystem::path docx = interop::convertWithLibreOffice(source, "docx", dir.path());

  KivoGenDoc document;
  KivoStatus status;
  int opened = 0;
  // As the command editors work: not locked, each change in its own edit.
  document.open(status, &opened, docx.string(), 0, 0, 0, 1, 1, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(kivo_test::elementTree(document.getHighestLevelElement(status)),
            (std::vector<std::string>{
                "OPEN C:FileSys:Folder:/orders",
                "MASTER M:Orders:FileSys:File:Root:FileSys:Folder::",
                "  REPEAT R:Orders:FileSys:File:Root:FileSys:Folder::",
                "    DISPLAY F:Orders:FileSys:File::name:",
            }));

  // REPEAT around "Totals", LIMIT around "Closing", a LIMIT around "here" that becomes a LINK.
  elementAt(positionOf("Totals"), positionOf("Totals") + 6)
      .toNodeElement(status)
      .setReplicator(status, "R:Totals:FileSys:File:Root:FileSys:Folder::", 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  elementAt(positionOf("Closing"), positionOf("Closing") + 7)
      .toNodeElement(status)
      .setStipulator(status, "S:Big:FileSys:File:Orders:FileSys:File::", 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  elementAt(positionOf("here"), positionOf("here") + 4)
      .toNodeElement(status)
      .setStipulator(status, "S:Linked", 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  setCursor(status, positionOf("here") + 1);
  int report = -1;
  elementAtSelection(status, 1, 0, &report).toNodeElement(status).setLink(status, "Plans:other", 1);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // An OPEN before "Closing", a DISPLAY after "week.".
  setCursor(status, positionOf("Closing") - 1);
  const KivoConnectorElement open(status, "C:FileSys:Folder:/more");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  setCursor(status, positionOf("week.") + 5);
  const KivoFieldElement field(status, "F:Orders:FileSys:File::size:", "SIZE");
  ASSERT_TRUE(status.isOk()) << status.getMessage();

  document.save(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  document.close(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(host::word::docx::checkStructure(docx), std::vector<std::string>{});

  KivoGenDoc reopened;
  reopened.open(status, &opened, docx.string(), 0, 0, 0, 1, 1, 0);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  const std::vector<std::string> expectedTree = {
      "OPEN C:FileSys:Folder:/orders",
      "DISPLAY F:Orders:FileSys:File::size:",
      "MASTER M:Orders:FileSys:File:Root:FileSys:Folder::",
      "  REPEAT R:Orders:FileSys:File:Root:FileSys:Folder::",
      "    DISPLAY F:Orders:FileSys:File::name:",
      "MASTER M:Totals:FileSys:File:Root:FileSys:Folder::",
      "  REPEAT R:Totals:FileSys:File:Root:FileSys:Folder::",
      "LINK Plans:other",
      "OPEN C:FileSys:Folder:/more",
      "LIMIT S:Big:FileSys:File:Orders:FileSys:File::",
  };
  EXPECT_EQ(kivo_test::elementTree(reopened.getHighestLevelElement(status)), expectedTree);
  const std::vector<std::string> keywords = pairedMarkers();
  const std::vector<std::string> expectedKeywords = {
      "OPEN",    "DISPLAY", "ENDDISP", "MASTER", "REPEAT", "DISPLAY",
      "ENDDISP", "ENDREP",  "ENDMAST", "MASTER", "REPEAT", "ENDREP",
      "ENDMAST", "LINK",    "ENDLINK", "OPEN",   "LIMIT",  "ENDLIM"};
  EXPECT_EQ(keywords, expectedKeywords);
  reopened.closeWithoutSaving(status);

  // LibreOffice reads every marker back, in the same order.
  const std::filesystem::path theirs =
      interop::convertWithLibreOffice(docx, "fodt", dir.path() / "theirs");
  EXPECT_EQ(libreOfficeInitials(theirs), expectedKeywords);
}

} // namespace
