// `kivo open --text` prints a line for every paragraph the document has, as other word
// processors show them: a hidden paragraph mark (after a command's comment, say) still ends its
// paragraph, and an empty paragraph that holds only a hidden comment keeps its line.
#include "host/app/kivo_program.h"

#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"

#include <gtest/gtest.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Position;

TEST_F(KivoProgramTest, OpenTextPrintsEveryParagraphEvenOneWhoseMarkIsHidden) {
  const std::u16string text = u"Notes:\rA markdown note.\rExtension: md\r\rHidden words\rEnd.";
  host::word::Document document;
  document.insertText(0, text);
  const auto markAfter = [&](const std::u16string &words) {
    return static_cast<Position>(text.find(words) + words.size());
  };
  host::word::CharFormatChange hidden;
  hidden.hidden = true;
  // The mark that ends a value's paragraph, and the empty paragraph holding only a comment.
  document.setCharFormat({markAfter(u"note."), markAfter(u"note.") + 1}, hidden);
  const Position empty = markAfter(u"md\r");
  document.setCharFormat({empty, empty + 1}, hidden);
  document.addComment({empty, empty}, u"R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:",
                      u"ENDREP");
  // Hidden words are no reader's text, but their paragraph is.
  const Position words = static_cast<Position>(text.find(u"Hidden words")) + 1;
  document.setCharFormat({words, words + 13}, hidden);
  const fs::path path = folder_.path() / "notes.docx";
  auto package = host::word::docx::newDocxPackage();
  host::word::docx::saveDocx(document, package, path);

  const KivoRun opened = run({"open", path.string(), "--text"});
  EXPECT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.out, "Notes:\nA markdown note.\nExtension: md\n\n\nEnd.\n");
}

} // namespace
} // namespace kivo_test
