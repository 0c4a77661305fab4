// The summary information of documents by path, against the word engine hosted as the running
// Word: compound documents made with the property-set writer, .docx files read through Word and
// closed again, documents open in Word (unsaved changes included), and files that give none.
#include "kivo/generation_support/generation_fixture.h"
#include "kivo/wizards/summary_info_doc.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"

#include "host/word/model/document.h"

#include <filesystem>
#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using namespace host::win32;

// The record as one line, fields in their order.
std::string line(const KivoSummaryInfo &info) {
  return info.applicationName.str() + "|" + info.title.str() + "|" + info.subject.str() + "|" +
         info.author.str() + "|" + info.keywords.str() + "|" + info.comments.str() + "|" +
         info.templateName.str();
}

KivoSummaryInfo prefilled() {
  KivoSummaryInfo info;
  info.title = "untouched";
  return info;
}

class SummaryInfo : public GenerationTest {
protected:
  std::string path(const std::string &name) const { return (folder_.path() / name).string(); }

  // A compound document whose summary stream holds the bytes, or a written summary set.
  void writeCompound(const std::string &name, const std::string *summaryBytes) {
    std::shared_ptr<Storage> storage;
    ASSERT_EQ(StgCreateDocfile(path(name), STGM_READWRITE | STGM_TRANSACTED, storage),
              host::com::S_OK);
    std::shared_ptr<StorageStream> stream;
    ASSERT_EQ(storage->CreateStream(u"WordDocument", STGM_CREATE | STGM_READWRITE, stream),
              host::com::S_OK);
    if (summaryBytes == nullptr) {
      KivoPropertySet set;
      set.setApplicationName("Writer");
      set.setTitle("Plan");
      set.setSubject("Budget");
      set.setAuthor("Ann");
      set.setKeywords("Project");
      set.setComments("draft");
      set.setTemplate("Normal.dot");
      ASSERT_TRUE(set.saveToStorage(*storage));
      return;
    }
    ASSERT_EQ(storage->CreateStream(kSummaryStreamName, STGM_CREATE | STGM_READWRITE, stream),
              host::com::S_OK);
    ULONG written = 0;
    ASSERT_EQ(
        stream->Write(summaryBytes->data(), static_cast<ULONG>(summaryBytes->size()), &written),
        host::com::S_OK);
    ASSERT_EQ(storage->Commit(), host::com::S_OK);
  }

  // A .docx with the title and keywords, closed again.
  void writeDocx(const std::string &name, const char *title, const char *keywords) {
    makeDocument(name, "Body text");
    auto &properties = engine().activeDocument().model().properties.builtIn;
    properties[1] = {u"Title", host::word::property_type::String, host::com::utf16FromUtf8(title)};
    properties[4] = {u"Keywords", host::word::property_type::String,
                     host::com::utf16FromUtf8(keywords)};
    saveActiveAs(name);
    closeActiveDocument(0);
  }
};

TEST_F(SummaryInfo, ACompoundDocumentGivesAllSevenFieldsFromItsSummarySet) {
  writeCompound("plan.doc", nullptr);
  KivoSummaryInfo info;
  CSummaryInfoDoc document;
  ASSERT_TRUE(document.readSummary(KivoString(path("plan.doc")), info));
  EXPECT_EQ(line(info), "Writer|Plan|Budget|Ann|Project|draft|Normal.dot");
  // A read-only file is read just the same: it is never opened for writing.
  fs::permissions(path("plan.doc"), fs::perms::owner_read, fs::perm_options::replace);
  KivoSummaryInfo again;
  ASSERT_TRUE(CSummaryInfoDoc().readSummary(KivoString(path("plan.doc")), again));
  EXPECT_EQ(line(again), line(info));
  EXPECT_EQ(documentCount(), 1U) << "Word opened nothing";
}

TEST_F(SummaryInfo, FilesWithoutASummaryGiveNoneAndLeaveTheRecord) {
  const std::string empty;
  const std::string garbage = "not a property set at all";
  writeCompound("empty.doc", &empty);
  writeCompound("garbage.doc", &garbage);
  {
    std::shared_ptr<Storage> storage;
    ASSERT_EQ(StgCreateDocfile(path("nostream.doc"), STGM_READWRITE, storage), host::com::S_OK);
  }
  writeCompound("damaged.doc", nullptr);
  fs::resize_file(path("damaged.doc"), 1000);
  std::ofstream(path("notes.txt")) << "Plain text is no document Word reads here.";
  struct Case {
    const char *file;
    bool read;
    const char *expected;
  };
  const Case cases[] = {
      // An empty stream or one that cannot be parsed gives seven empty fields.
      {"empty.doc", true, "||||||"},
      {"garbage.doc", true, "||||||"},
      {"nostream.doc", false, "|untouched|||||"},
      {"damaged.doc", false, "|untouched|||||"},
      {"notes.txt", false, "|untouched|||||"},
      {"missing.doc", false, "|untouched|||||"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    KivoSummaryInfo info = prefilled();
    CSummaryInfoDoc document;
    EXPECT_EQ(document.readSummary(KivoString(path(c.file)), info), c.read);
    EXPECT_EQ(line(info), c.expected);
  }
  EXPECT_EQ(documentCount(), 1U);
}

TEST_F(SummaryInfo, ADocxIsReadThroughWordWhichClosesItAgain) {
  writeDocx("Template.docx", "Plan of the year", "Project");
  const std::string active = activeCaption();
  KivoSummaryInfo info;
  ASSERT_TRUE(CSummaryInfoDoc().readSummary(KivoString(path("Template.docx")), info));
  EXPECT_EQ(line(info), "|Plan of the year|||Project||");
  EXPECT_EQ(documentCount(), 1U);
  EXPECT_EQ(activeCaption(), active);
}

TEST_F(SummaryInfo, ADocumentOpenInWordGivesWordsValuesWhateverTheCaseOfItsPath) {
  writeDocx("Open.docx", "Saved title", "Saved");
  openDocument(KivoString(path("Open.docx")), 0);
  engine().activeDocument().model().properties.builtIn[1].value = std::u16string(u"Unsaved title");
  std::string shouted = path("Open.docx");
  shouted.replace(shouted.size() - 9, 9, "OPEN.DOCX");
  KivoSummaryInfo info;
  ASSERT_TRUE(CSummaryInfoDoc().readSummary(KivoString(shouted), info));
  EXPECT_EQ(line(info), "|Unsaved title|||Saved||");
}

} // namespace
} // namespace kivo_test
