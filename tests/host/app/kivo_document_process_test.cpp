// Kivo > Generate... (`kivo menu 3`) on reports that list an object more than once: the check
// finishes; a LINK region outside any MASTER is still refused, at its place.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include "host/word/docx/docx_document.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kMaster[] =
    u"M:Entries:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:";
constexpr char16_t kRepeat[] =
    u"R:Entries:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:";
constexpr char16_t kName[] = u"F:Entries:FileSys:DirectoryObject::SimpleName:SAAA:";

class DocumentProcess : public KivoMenuTest {
protected:
  void SetUp() override {
    KivoMenuTest::SetUp();
    ASSERT_EQ(run({"register"}).status, 0);
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", template_);
  }

  // Appends a paragraph to the template: text and marks, each mark a comment with its initials.
  static void
  appendParagraph(const fs::path &path,
                  const std::vector<std::pair<const char16_t *, std::u16string>> &pieces) {
    auto opened = host::word::docx::openDocx(path);
    host::word::Document &document = *opened.document;
    host::word::Position at = document.length() - 1;
    document.insertText(at, u"\r");
    ++at;
    for (const auto &[initials, text] : pieces) {
      if (initials == nullptr) {
        document.insertText(at, text);
        at += static_cast<host::word::Position>(text.size());
      } else {
        document.addComment({at, at}, text, initials);
        ++at;
      }
    }
    host::word::docx::saveDocx(document, opened.package, path);
  }

  void generate() {
    const KivoRun generated = run({"generate", template_.string()});
    EXPECT_EQ(generated.status, 0) << generated.err;
  }

  KivoRun checkReport(const std::string &answer = "OK") {
    return run(
        {"menu", "3", report_.string(), "--script",
         folder_.write("check.txt", "tick 1638\nclick 1\nanswer " + answer + "\n").string()});
  }

  const fs::path template_ = folder_.path() / "projects.docx";
  const fs::path report_ = folder_.path() / "projectsRpt.docx";
};

// A second REPEAT over the same folder: the report holds each folder entry's comment twice.
TEST_F(DocumentProcess, FinishesOnAReportThatListsAnObjectTwice) {
  appendParagraph(template_, {{nullptr, u"Again: "},
                              {u"MASTER", kMaster},
                              {u"REPEAT", kRepeat},
                              {u"DISPLAY", kName},
                              {nullptr, u"name"},
                              {u"ENDDISP", kName},
                              {nullptr, u" "},
                              {u"ENDREP", kRepeat},
                              {u"ENDMAST", kMaster}});
  generate();
  const KivoRun checked = checkReport();
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.err, "kivo: message: The document process has finished. [OK]\n");
}

// A comment with a DISPLAY's initials whose text is no command (a person's note) is one that
// generation warns about and keeps; the check passes over it as generation does.
TEST_F(DocumentProcess, PassesOverACommentWithADisplaysInitialsThatHoldsNoCommand) {
  appendParagraph(template_, {{nullptr, u"Note: "},
                              {u"DISPLAY", u"Field notes come later"},
                              {nullptr, u"ask Ann"},
                              {u"ENDDISP", u"Field notes come later"}});
  const KivoRun generated = run({"generate", template_.string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_NE(generated.err.find("The comment with the initials DISPLAY holds no command"),
            std::string::npos)
      << generated.err;
  const KivoRun checked = checkReport();
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.err, "kivo: message: The document process has finished. [OK]\n");
}

// A LINK region closed by its END outside any MASTER is a broken report: still refused.
TEST_F(DocumentProcess, RefusesALinkRegionOutsideAMasterAtItsPlace) {
  generate();
  std::u16string object;
  {
    const auto opened = host::word::docx::openDocx(report_);
    const host::word::Document &document = *opened.document;
    for (std::size_t index = 1; index <= document.commentCount() && object.empty(); ++index)
      if (document.commentText(document.commentByIndex(index)).starts_with(u"FileSys:"))
        object = document.commentText(document.commentByIndex(index));
  }
  ASSERT_FALSE(object.empty());
  appendParagraph(report_, {{nullptr, u"Broken: "},
                            {u"LINK", object},
                            {nullptr, u"x"},
                            {u"ENDLINK", object},
                            {nullptr, u"."}});
  const KivoRun checked = checkReport("No");
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.err, "kivo: message: The run wrote messages to its log. Show the log? [No]\n");
  const fs::path log = folder_.path() / "projectsRptCheckLog.docx";
  EXPECT_EQ(checked.out, log.string() + "\n");
  const KivoRun text = run({"open", log.string(), "--text"});
  EXPECT_NE(text.out.find("Link context error: A LINK region stands outside a MASTER region."),
            std::string::npos)
      << text.out;
}

// The check's change list names a record that left the data by its file's path as written and
// its key, as it names a record that came, not by the escaped form the report keeps for it.
TEST_F(DocumentProcess, TheChangeListNamesARecordThatLeftByItsPathAsWritten) {
  const fs::path staff = folder_.path() / "staff.csv";
  const fs::path plan = folder_.path() / "staff plan.docx";
  const Records rows("Row", "Staff");
  writeTemplate(plan, openFile("Staff", staff.string()) + "Staff\n" + rows.start() + rows.field(2) +
                          "\n" + rows.end() + "End\n");
  std::ofstream(staff, std::ios::binary) << "#FIELD_DELIMITER ,\nP1,Ann\nP12,Bob\n";
  ASSERT_EQ(run({"run", "GenerateBatch", plan.string(), "--save"}).status, 0);
  std::ofstream(staff, std::ios::binary) << "#FIELD_DELIMITER ,\nP1,Ann\nP3,Cy\n";
  const KivoRun checked =
      run({"menu", "3", plan.string(), "--script",
           folder_.write("check.txt", "tick 1638\nclick 1\nanswer No\n").string()});
  EXPECT_EQ(checked.status, 0) << checked.err;
  const fs::path changes = folder_.path() / "staff planChanges.docx";
  EXPECT_EQ(checked.out,
            changes.string() + "\n" + (folder_.path() / "staff planCheckLog.docx").string() + "\n");
  const KivoRun text = run({"open", changes.string(), "--text"});
  EXPECT_EQ(text.out, "Changes found in " + plan.string() + "\n\ndeleted-" + staff.string() +
                          ",UniqueKey=P12\n\nadded+Filename=" + staff.string() +
                          ",UniqueKey=P3\n\n\n");
}

} // namespace
} // namespace kivo_test
