// WordFile objects: names from the file, the current document as " ", file arguments written
// relative and back, "FormattedText" pasted from the clipboard, and display without a shell.
#include "kivo/domains/word/word_domain_fixture.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

#include <filesystem>

namespace kivo_test {
namespace {

// Tests start with Template.docx active and a known selection in it. Operations that open other
// documents on the way have to put both back, which expectTemplateActiveAsItWas checks.
class WordFiles : public WordDomainTest {
protected:
  void SetUp() override {
    WordDomainTest::SetUp();
    template_ = makeMarkedDocument("Template.docx", {{nullptr, "The user's template."}});
    // The range 4 to 8 is neither empty nor at the start, so a selection that was reset or
    // collapsed shows up as a difference.
    setSelectionRange(4, 8);
  }

  // Both ends of the selection are compared besides the caption, since returning to the right
  // document is not enough if the user's selection was lost.
  void expectTemplateActiveAsItWas() const {
    EXPECT_EQ(activeCaption(), "Template.docx");
    EXPECT_EQ(getSelectionStart(), 4);
    EXPECT_EQ(getSelectionEnd(), 8);
  }

  // What the clipboard holds, pasted into a new document, which stays active.
  const host::word::Document &pasted() {
    // A new document holds just what is pasted, so callers can compare its whole text. It takes
    // over as the active document, so checks on the template have to come before this call.
    addNewDocument();
    pasteClipboard();
    // The reference is to the open document's own model: finish with it before closing that
    // document.
    return engine().activeDocument().model();
  }

  static std::string firstCommentText(const host::word::Document &document) {
    if (document.commentCount() == 0) {
      return "<none>";
    }
    return host::com::utf8FromUtf16(document.commentText(document.commentByIndex(1)));
  }

  std::string template_;
};

// The expected names come from a file system object on the same path and not from literals, so the
// two kinds of object have to agree on two dots, a missing extension and non-ASCII letters. The
// files hold just "x": names do not need a readable Word document.
TEST_F(WordFiles, NamesAreThoseOfTheFile) {
  for (const char *name : {"Plan.docx", "Plan.v2.docx", "noextension", "Ünïcödé 文件.docx"}) {
    SCOPED_TRACE(name);
    const std::string path = folder_.write(name, "x").string();
    KivoStatus status;
    const KivoObject file = wordFile(name, status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    KivoFileSysObject same(status, KivoString(path), false);
    EXPECT_EQ(text(file, "SimpleName"), same.getSimpleName().str());
    EXPECT_EQ(text(file, "FullName"), path);
    EXPECT_EQ(text(file, "NamePrefix"), same.getNamePrefix().str());
    EXPECT_EQ(text(file, "Extension"), same.getExtension().str());
    const KivoObject folder = related(file, "ParentDirectory", status);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(folder.getClass(status).getName(), "Directory");
    EXPECT_EQ(text(folder, "FullName"), folder_.path().string());
  }
}

// An object is defined even when its file is missing; the failure shows in the status. "Old" has
// no extension and becomes "Old.doc" because that file exists, while "Nothing" stays as given and
// fails.
TEST_F(WordFiles, TheFileNameArgument) {
  folder_.write("Old.doc", "x");
  struct Case {
    std::string argument;
    // Checked for failing cases too, as the object still reports the name it looked for.
    std::string fullName;
    bool ok;
  };
  // Relative arguments are taken from the test folder, so "Template.docx" and its absolute form
  // have to give the same FullName.
  const std::string folder = folder_.path().string() + "/";
  const Case cases[] = {
      {" ", template_, true},
      {"Template.docx", template_, true},
      {folder + "Template.docx", template_, true},
      // "*" is an ordinary (missing) file name here, not the current document.
      {"*", folder + "*", false},
      {"Old", folder + "Old.doc", true},
      // Found with ".doc" neither, the file keeps the name it was given.
      {"Nothing", folder + "Nothing", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE("'" + c.argument + "'");
    KivoStatus status;
    const KivoObject file = wordFile(c.argument, status);
    ASSERT_FALSE(file.isUndefined());
    EXPECT_EQ(status.isOk(), c.ok) << status.getMessage();
    EXPECT_EQ(text(file, "FullName"), c.fullName);
  }
  // Without an argument there is no name to report: the object is still defined, but the status
  // fails and its attributes read "<UNDEFINED>".
  KivoStatus status;
  const KivoObject unnamed = newObject("WordFile", {}, status);
  ASSERT_FALSE(unnamed.isUndefined());
  EXPECT_FALSE(status.isOk());
  EXPECT_EQ(text(unnamed, "SimpleName"), "<UNDEFINED>");
}

TEST_F(WordFiles, FileArgumentsAreWrittenRelativeAndReadBack) {
  folder_.write("sub/Data.docx", "x");
  for (const char *name : {" ", "sub/Data.docx"}) {
    SCOPED_TRACE(name);
    KivoStatus status;
    const KivoObject file = wordFile(name, status);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    file.getConstructorArguments(arguments, status);
    // Kept before the conversion, because adjustFileArguments changes the sequence in place and
    // the way back is compared with this text.
    const std::string absolute = arguments[0].getText().str();
    // The flag 1 turns absolute names into the written form and 0 turns them back. For
    // "sub/Data.docx" the text goes from the absolute path to "sub/Data.docx" and back again.
    file.getBody()->adjustFileArguments(arguments, 1);
    // The current document is written as "*". It is adjustFileArguments that reads "*" back as
    // that document; given directly to a new WordFile it is an ordinary file name.
    EXPECT_EQ(arguments[0].getText(), *name == ' ' ? "*" : name);
    EXPECT_EQ(arguments[0].getType(), FILENAME);
    file.getBody()->adjustFileArguments(arguments, 0);
    EXPECT_EQ(arguments[0].getText(), absolute);
  }
}

TEST_F(WordFiles, FormattedTextCopiesTheWholeDocumentAndClosesWhatItOpened) {
  const std::string figures = copyFixture("figures_libreoffice.docx");
  KivoStatus status;
  const KivoObject file = wordFile(figures, status);
  // Counted after the object is made and before the attribute is read, so the comparison below
  // covers just the opening and closing that the attribute does.
  const std::size_t before = documentCount();
  const KivoValue value = attribute(file, "FormattedText", status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // The value is a marker and the content itself is on the clipboard, so it has to be pasted to be
  // checked.
  EXPECT_EQ(value.getText(), kUsingClipboard);
  EXPECT_FALSE(isOpen(figures));
  EXPECT_EQ(documentCount(), before);
  EXPECT_EQ(openedWordDocumentCount(), 0);
  // Has to come before pasted(), which makes another document active.
  expectTemplateActiveAsItWas();

  const host::word::Document &report = pasted();
  EXPECT_EQ(firstCommentText(report), "Checked by the auditor");
  EXPECT_EQ(report.tables().size(), 1u);
  EXPECT_EQ(report.pictureCount(), 1u);
  const Lines text = paragraphs(engine().activeDocument());
  EXPECT_NE(std::find(text.begin(), text.end(), "Quarterly figures\x05 in short."), text.end());
  saveActiveAs("Pasted.docx");
}

TEST_F(WordFiles, FormattedTextOfADocumentTheUserHasOpenLeavesItOpenAndUnchanged) {
  const std::string figures = copyFixture("figures_libreoffice.docx");
  openDocument(figures, 0);
  auto &model = engine().activeDocument().model();
  model.insertText(0, u"Draft: ");
  setSelectionRange(2, 5);
  ASSERT_FALSE(model.saved());
  // Taken after the insertion, so it holds the unsaved "Draft: " and serves as the reference for
  // both rounds.
  const Lines draft = paragraphs(engine().activeDocument());
  // Makes another document active, so that copying whatever is active would give the wrong text.
  makeMarkedDocument("Other.docx", {{nullptr, "other"}});
  setSelectionRange(1, 3);

  KivoStatus status;
  const KivoObject file = wordFile(figures, status);
  // The second round shows that the first left nothing behind that changes the result, such as a
  // document counted as opened or a moved selection.
  for (int call = 0; call < 2; ++call) {
    SCOPED_TRACE(call);
    EXPECT_EQ(attribute(file, "FormattedText", status).getText(), kUsingClipboard);
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(activeCaption(), "Other.docx");
    EXPECT_EQ(getSelectionStart(), 1);
    // Looked up by name again in each round, as documents are made and closed in between.
    host::word::automation::OpenDocument *users = documentNamed("figures_libreoffice.docx");
    ASSERT_NE(users, nullptr);
    EXPECT_FALSE(users->model().saved());
    EXPECT_EQ(paragraphs(*users), draft);
    EXPECT_EQ(openedWordDocumentCount(), 0);
    // The copy is of that document as the user has it, unsaved text included.
    const host::word::Document &report = pasted();
    EXPECT_EQ(paragraphs(engine().activeDocument()).front(), draft.front());
    EXPECT_EQ(report.tables().size(), 1u);
    closeActiveDocument(0);
    // Whichever document is active, the next call copies the object's own document.
    makeMarkedDocument("Unrelated" + std::to_string(call) + ".docx", {{nullptr, "unrelated"}});
    // Makes Other.docx the active document again with the same selection, since the next round
    // expects that caption and a selection starting at 1.
    makeMarkedDocument("Other.docx", {{nullptr, "other"}});
    setSelectionRange(1, 3);
  }
  // The domain did not open this document itself, so cleaning must leave it open with its changes
  // still unsaved.
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  ASSERT_NE(documentNamed("figures_libreoffice.docx"), nullptr);
  EXPECT_FALSE(documentNamed("figures_libreoffice.docx")->model().saved());
}

// The document to copy is itself the active one here: it must stay open, and the selection must
// survive the copying of the whole text.
TEST_F(WordFiles, FormattedTextOfTheCurrentDocumentLeavesItOpen) {
  KivoStatus status;
  const KivoObject file = wordFile(" ", status);
  EXPECT_EQ(attribute(file, "FormattedText", status).getText(), kUsingClipboard);
  EXPECT_TRUE(status.isOk());
  expectTemplateActiveAsItWas();
  EXPECT_TRUE(isOpen(template_));
  pasted();
  EXPECT_EQ(activeParagraphs(), Lines{"The user's template."});
}

// Two ways to fail: Broken.docx exists but is no Word package, and Missing.docx does not exist. In
// both, the active document and the domain's count have to be as before.
TEST_F(WordFiles, FormattedTextOfADocumentThatCannotBeOpenedCopiesNothing) {
  folder_.write("Broken.docx", "this is no package");
  for (const char *name : {"Broken.docx", "Missing.docx"}) {
    SCOPED_TRACE(name);
    KivoStatus status;
    const KivoObject file = wordFile(name, status);
    const KivoValue value = attribute(file, "FormattedText", status);
    EXPECT_FALSE(status.isOk());
    // An undefined value and not kUsingClipboard, so a caller is not told to paste what the
    // clipboard held before.
    EXPECT_EQ(value.getType(), UNDEFINED);
    expectTemplateActiveAsItWas();
    EXPECT_EQ(openedWordDocumentCount(), 0);
  }
}

TEST_F(WordFiles, DisplayOpensTheNamedFileWithoutAShell) {
  const std::string figures = (std::filesystem::path(KIVO_SOURCE_DIR) /
                               "tests/kivo/domains/word/fixtures/figures_libreoffice.docx")
                                  .string();
  // File names full of shell syntax. If one reached a shell, "$(touch pwned)" would create the
  // file pwned and "> x.docx" would create x.docx, which the loop further down looks for.
  for (const char *name : {"it's $(touch pwned) `touch pwned2`.docx", "a \"quoted\" name.docx",
                           "semi;colon & pipe | redirect > x.docx", "Ünïcödé 文件 – plan.docx"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path path = folder_.path() / name;
    // A real document under the odd name, so that display can succeed and the full name of the
    // opened document can be compared.
    std::filesystem::copy_file(figures, path);
    KivoStatus status;
    const KivoObject file = wordFile(name, status);
    const std::size_t before = documentCount();
    const KivoStatus shown = file.display();
    EXPECT_TRUE(shown.isOk()) << shown.getMessage();
    EXPECT_EQ(documentCount(), before + 1);
    EXPECT_EQ(engine().activeDocument().model().fullName, path.string());
  }
  for (const char *made : {"pwned", "pwned2", "x", "x.docx"}) {
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / made)) << made;
    // A shell command would create its files relative to the working directory, so that is
    // searched as well as the test folder.
    EXPECT_FALSE(std::filesystem::exists(made)) << made;
  }
  // Display is the user's request to see the document: a clean leaves it open.
  KivoStatus status;
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  EXPECT_TRUE(isOpen((folder_.path() / "a \"quoted\" name.docx").string()));

  const KivoObject missing = wordFile("Missing.docx", status);
  const std::string missingName = (folder_.path() / "Missing.docx").string();
  const KivoStatus notShown = missing.display();
  // The whole status is compared: code, message and the full path, although the object was made
  // from the relative name.
  EXPECT_EQ(notShown, KivoStatus(62, kMsgWordFileNotShown, KivoString(missingName)))
      << notShown.getMessage();
}

} // namespace
} // namespace kivo_test
