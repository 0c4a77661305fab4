// Reports generated in place from a template over a real folder of files: a MASTER region with
// one LINK copy per file before its hidden REPEAT, each copy showing its file's text. The tests
// of link resolution, the document process and the link converter work on them.
#pragma once

#include "kivo/generation/generator_fixture.h"

#include "host/ui/message_box_script.h"
#include "host/word/docx/zip_archive.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/elements/word_element_body.h"
#include "kivo/word/services/selection_helpers.h"

#include <string>
#include <vector>

namespace kivo_test {

class LinkedReportTest : public GeneratorTest {
protected:
  void SetUp() override {
    GeneratorTest::SetUp();
    folder_.write("data/a.txt", "alpha");
    folder_.write("data/b.txt", "beta");
    host::ui::ScriptAnswerForMessage(kMsgLogQuestion, 7);
  }

  std::string open(const std::string &folder = "data") const {
    return "C:Dir:FileSys:Directory:Filename=^S" + escaped(folderPath(folder));
  }
  std::string link(const std::string &relative) const {
    return "FileSys:File:Filename=" + escaped(folderPath(relative));
  }

  // "Files: [OPEN][MASTER][REPEAT]- [DISPLAY]x[ENDDISP];[ENDREP][ENDMAST] end." saved as the
  // file, the DISPLAY of the command given (none without one); it stays active.
  void makeFilesTemplate(const std::string &fileName, const char *display) {
    const std::string master = "M" + std::string(kFiles).substr(1);
    std::vector<Piece> pieces = {
        {nullptr, "Files: "}, {"OPEN", open()}, {"MASTER", master}, {"REPEAT", kFiles},
        {nullptr, "- "}};
    if (display != nullptr)
      pieces.insert(pieces.end(), {{"DISPLAY", display}, {nullptr, "x"}, {"ENDDISP", display}});
    pieces.insert(pieces.end(), {{nullptr, ";"},
                                 {"ENDREP", kFiles},
                                 {"ENDMAST", master},
                                 {nullptr, " end."}});
    makeTemplate(fileName, pieces);
  }
  // The files template with the DISPLAY of each file's text, generated in place; the report
  // stays open and active.
  void generateInPlace(const std::string &fileName = "Plan.docx") {
    makeFilesTemplate(fileName, kFileText);
    regenerate();
  }
  // Generates the active document in place again.
  void regenerate() {
    KivoStatus status;
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    ASSERT_TRUE(generator.generate(0, "", 0, 0, 0).isOk());
    ASSERT_FALSE(generator.hasFailed());
  }

  // The image as rendered(texts) shows it, the test folder shortened to "~".
  static std::string shortLink(const std::string &relative) {
    return "FileSys:File:Filename=~" + escaped("/" + relative);
  }
  const host::word::Document *activeModel() const { return &documentNamed(activeCaption())->model(); }

  KivoElement wholeDocument() const {
    KivoStatus status;
    return currentGenDoc(status).getHighestLevelElement(status);
  }
  // The children of the element, first to last.
  static std::vector<KivoElement> children(const KivoElement &element) {
    std::vector<KivoElement> result;
    KivoStatus status;
    KivoElement child;
    element.getFirstChild(status, child);
    while (status.isOk() && !child.isNull()) {
      result.push_back(child);
      KivoElement next;
      child.getNextSibling(status, next);
      child = next;
    }
    return result;
  }
  // The report's MASTER region and its children: the LINK copies, then the REPEAT.
  KivoElement master() const { return children(wholeDocument()).back(); }
  std::vector<KivoElement> copies() const {
    std::vector<KivoElement> result = children(master());
    result.pop_back();
    return result;
  }
  static int startOf(const KivoElement &element) {
    KivoStatus status;
    return element.getWordElement(status).getStartPosition();
  }
  // Puts the insertion point just inside the element's region, after its START mark.
  static void placeInside(const KivoElement &element) {
    KivoStatus status;
    setCursor(status, startOf(element) + 1);
  }
  std::string commandText(const KivoElement &element) const {
    KivoStatus status;
    return element.getCommandText(status).str();
  }
  // The lines of the output document whose first line is the title; none when there is none.
  std::vector<std::string> outputLines(const std::string &title) const {
    for (const auto &document : engine().documents()) {
      std::vector<std::string> lines = logLines(*document);
      if (!lines.empty() && lines.front() == title)
        return lines;
    }
    return {};
  }
  // Every part of a saved document with its bytes; the zip's own entry times, which are the
  // clock's, are left out.
  std::vector<std::string> packageParts(const std::string &fileName) const {
    std::vector<std::string> parts;
    for (const host::word::docx::ZipEntry &entry :
         host::word::docx::readZipEntries(folder_.path() / fileName))
      parts.push_back(entry.name + "\n" + entry.data);
    return parts;
  }
};

} // namespace kivo_test
