// A document's file opened again with its body deleted, from what the document kept of it when
// it read it: saved, it is part for part what opening the file and deleting its body gives, so it
// keeps the file's styles, headers, numbering, page setup, properties and custom XML parts. Where
// that cannot be known (the file or the document's package changed, a bookmark outlives the
// deletion), nothing is opened and the caller reads the file.
#include "automation_test_support.h"
#include "support/package_parts.h"
#include "support/parts_beside_body.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "support/word_engine_harness.h"

#include "host/com/dispatch_driver.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/relationships.h"
#include "host/word/docx/zip_archive.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace kivo_test;
namespace fs = std::filesystem;

ComPtr<Document> openedFile(const ComPtr<Application> &word, const fs::path &file) {
  Variant name = Variant::fromUtf8(file.string());
  Variant none = missing();
  return wordGet(wordGet(word, &Application::get_Documents), &Documents::Open, &name, &none, &none,
                 &none, &none, &none, &none, &none, &none, &none, &none, &none);
}

void savedUnder(const ComPtr<Document> &document, const fs::path &file) {
  Variant name = Variant::fromUtf8(file.string());
  Variant none = missing();
  wordCall(document, &Document::SaveAs, &name, &none, &none, &none, &none, &none, &none, &none,
           &none, &none, &none);
}

// As a run in place asks for it: the document read from the file has taken another name first.
ComPtr<Document> openShell(const ComPtr<Document> &source, const fs::path &file) {
  const fs::path previous = file.parent_path() / ("previous_" + file.filename().string());
  wordCall(source, &Document::put_FullName, Bstr(utf16FromUtf8(previous.string())).get());
  return wordGet(source, &Document::OpenFileShell, Bstr(utf16FromUtf8(file.string())).get());
}

std::map<std::string, std::string> partsOf(const fs::path &file) {
  return packageParts(file.string(), readFile(file));
}

// The file opened, everything before its last insertion point selected and deleted, saved.
std::map<std::string, std::string> emptiedByDeleting(const fs::path &file, const fs::path &saved) {
  WordEngineHarness word;
  auto document = openedFile(word.application(), file);
  const LONG end = wordGet(wordGet(document, &Document::get_Content), &Range::get_End);
  auto selection = wordGet(word.application(), &Application::get_Selection);
  wordCall(selection, &Selection::SetRange, 0, end - 1);
  Variant unit = number(1);
  Variant count = number(1);
  wordGet(selection, &Selection::Delete, &unit, &count);
  savedUnder(document, saved);
  return partsOf(saved);
}

// The layout fixture with a header, a footer, numbering, a landscape page, a custom property and
// a custom XML part, as another word processor could have left them.
fs::path richDocument(const fs::path &folder) {
  const fs::path file = folder / "rich.docx";
  fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures/libreoffice_layout.docx",
                file);
  addPartsBesideBody(file, "Quarterly head", "Page foot");
  return file;
}

TEST(FileShell, SavedItIsWhatDeletingTheFilesBodyGives) {
  const TempDir folder;
  const fs::path source(KIVO_SOURCE_DIR);
  const std::vector<fs::path> documents = {
      richDocument(folder.path()),
      source / "tests/host/word/fixtures/libreoffice_template.docx",
      source / "tests/host/word/fixtures/libreoffice_scripts.docx",
      source / "tests/host/app/fixtures/word_domain/sections.docx",
      source / "tests/host/app/fixtures/word_domain/figures_report.docx",
      source / "tests/kivo/word/elements/fixtures/table_template.docx",
      source / "tests/host/app/fixtures/in_place/filled_after_empty_headed.docx",
  };
  for (const fs::path &original : documents) {
    SCOPED_TRACE(original.filename().string());
    const fs::path file = folder.path() / ("copy_" + original.filename().string());
    if (original != file)
      fs::copy_file(original, file, fs::copy_options::overwrite_existing);
    const auto deleted = emptiedByDeleting(file, folder.path() / "deleted.docx");

    WordEngineHarness word;
    auto document = openedFile(word.application(), file);
    auto shell = openShell(document, file);
    ASSERT_TRUE(shell);
    EXPECT_EQ(wordGet(wordGet(word.application(), &Application::get_ActiveDocument),
                      &Document::get_FullName),
              wordGet(shell, &Document::get_FullName));
    EXPECT_EQ(wordGet(shell, &Document::get_Saved), VARIANT_FALSE);
    EXPECT_EQ(wordGet(wordGet(shell, &Document::get_Characters), &Characters::get_Count), 1);
    const fs::path saved = folder.path() / ("shell_" + original.filename().string());
    savedUnder(shell, saved);
    const auto made = partsOf(saved);
    ASSERT_EQ(made.size(), deleted.size());
    for (const auto &[name, bytes] : deleted) {
      ASSERT_TRUE(made.count(name)) << name;
      EXPECT_EQ(made.at(name), bytes) << name << " " << firstDifference(made.at(name), bytes);
    }
  }
  // What the rich document's file kept beside its body, the document made from its shell keeps.
  const auto rich = partsOf(folder.path() / "shell_rich.docx");
  EXPECT_NE(rich.at("word/header1.xml").find("Quarterly head"), std::string::npos);
  EXPECT_NE(rich.at("word/footer1.xml").find("Page foot"), std::string::npos);
  EXPECT_TRUE(rich.count("word/numbering.xml"));
  EXPECT_NE(rich.at("word/document.xml").find("w:orient=\"landscape\""), std::string::npos);
  EXPECT_NE(rich.at("word/document.xml").find("rIdHead"), std::string::npos);
  EXPECT_EQ(rich.at("word/document.xml").find("Spaced and indented"), std::string::npos);
  EXPECT_NE(rich.at("docProps/custom.xml").find("Acme"), std::string::npos);
  EXPECT_TRUE(rich.count("customXml/item1.xml"));
}

// Each way the file's shell is not known: nothing opens, and the document stays the active one.
TEST(FileShell, NothingOpensWhereTheFileOrThePackageMayHaveChanged) {
  struct Case {
    const char *why;
    std::function<void(const ComPtr<Document> &, const fs::path &file, fs::path &asked)> change;
  };
  const std::vector<Case> cases = {
      {"nothing changed, another name asked for",
       [](const ComPtr<Document> &, const fs::path &file, fs::path &asked) {
         asked = file.parent_path() / "other.docx";
         fs::copy_file(file, asked);
       }},
      {"a byte of the file changed in place",
       [](const ComPtr<Document> &, const fs::path &file, fs::path &) {
         std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
         bytes.seekp(20);
         bytes.put('\x7f');
       }},
      {"the file replaced by another",
       [](const ComPtr<Document> &, const fs::path &file, fs::path &) {
         const fs::path other = file.parent_path() / "replacement.docx";
         fs::copy_file(file, other);
         fs::rename(other, file);
       }},
      {"the document saved since", [](const ComPtr<Document> &document, const fs::path &,
                                      fs::path &) { wordCall(document, &Document::Save); }},
      {"a style's definition changed",
       [](const ComPtr<Document> &document, const fs::path &, fs::path &) {
         Variant normal = text(u"Normal");
         auto style = wordGet(wordGet(document, &Document::get_Styles), &Styles::Item, &normal);
         wordCall(wordGet(style, &Style::get_Font), &Font::put_Bold, LONG{1});
       }},
  };
  for (const Case &with : cases) {
    SCOPED_TRACE(with.why);
    const TempDir folder;
    const fs::path file = folder.path() / "plan.docx";
    fs::copy_file(fs::path(KIVO_SOURCE_DIR) / "tests/host/word/fixtures/libreoffice_template.docx",
                  file);
    WordEngineHarness word;
    auto document = openedFile(word.application(), file);
    fs::path asked = file;
    with.change(document, file, asked);
    EXPECT_FALSE(openShell(document, asked));
    auto documents = wordGet(word.application(), &Application::get_Documents);
    EXPECT_EQ(wordGet(documents, &Documents::get_Count), 1);
    EXPECT_EQ(wordGet(wordGet(word.application(), &Application::get_ActiveDocument),
                      &Document::get_FullName),
              wordGet(document, &Document::get_FullName));
  }
}

// Deleting the body keeps a bookmark that takes in the final paragraph mark, and an empty one at
// the start: the shell holds neither, so it is not offered; one wholly inside goes and is.
TEST(FileShell, NotOfferedWhereABookmarkOutlivesTheDeletion) {
  const TempDir folder;
  const auto withBookmark = [&](const char *name, auto range) {
    const fs::path file = folder.path() / (std::string(name) + ".docx");
    auto opened = host::word::docx::openDocx(fs::path(KIVO_SOURCE_DIR) /
                                             "tests/host/word/fixtures/libreoffice_layout.docx");
    opened.document->addBookmark(u"Mark", range(*opened.document));
    host::word::docx::saveDocx(*opened.document, opened.package, file);
    return file;
  };
  using host::word::TextRange;
  const fs::path toEnd = withBookmark("to_end", [](const host::word::Document &d) {
    return TextRange{2, d.length()};
  });
  const fs::path atStart = withBookmark("at_start", [](const host::word::Document &) {
    return TextRange{0, 0};
  });
  const fs::path inside = withBookmark("inside", [](const host::word::Document &) {
    return TextRange{1, 4};
  });
  for (const auto &[file, offered] :
       std::vector<std::pair<fs::path, bool>>{{toEnd, false}, {atStart, false}, {inside, true}}) {
    SCOPED_TRACE(file.filename().string());
    WordEngineHarness word;
    auto document = openedFile(word.application(), file);
    EXPECT_EQ(static_cast<bool>(openShell(document, file)), offered);
  }
}

} // namespace
