// kivo generate when a value fails or the template stops the run: the Shop sample template over
// a data file whose one customer has a name the Shop library answers with a failure, and the
// same template with one DISPLAY END taken out. The report and the one-line result say what
// a person needs: every other value is there, or the report says where it stops.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/word/docx/check/structure_check.h"
#include "host/word/docx/docx_document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class ShopFaults : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::create_symlink(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.so",
                       home_ / "domains/Shop.so");
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.dom",
                  home_ / "domains/Shop.dom");
    template_ = folder_.path() / "shop.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/shop.docx", template_);
    fs::create_directories(folder_.path() / "data");
    fs::copy(std::string(KIVO_SOURCE_DIR) + "/examples/shop/pictures",
             folder_.path() / "data/pictures", fs::copy_options::recursive);
  }

  // The sample data set with the statements after it, written by the program that writes the
  // sample data.
  void writeData(const std::string &changes) {
    const fs::path sql = folder_.write(
        "shop.sql", readFile(std::string(KIVO_SOURCE_DIR) + "/examples/shop/shop.sql") + changes);
    const std::string command = std::string("'") + KIVO_BINARY_DIR + "/bin/make-shop-data' '" +
                                sql.string() + "' '" +
                                (folder_.path() / "data/shop.sqlite").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  KivoRun generate() {
    return run({"generate", template_.string()},
               {{"KIVO_SHOP_DATA", (folder_.path() / "data").string()}});
  }

  std::string reportText() {
    const KivoRun text = run({"open", report_.string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // The report's text over the sample data, its second customer's name as given.
  static std::string shopReport(const std::string &secondCustomer) {
    return "Shop report\n"
           "Customers of the shop:\n"
           "Customer Ann Archer of Leeds, a local customer.\n"
           "Order 101 of 2026-03-02: 911.00.\n"
           "Order 102 of 2026-04-17: 9.60.\n"
           "Customer " +
           secondCustomer +
           " of Malm\xC3\xB6.\n"
           "Order 103 of 2026-05-09: 179.00.\n"
           "Customer Bob \"The Builder\" Brown of York.\n"
           "Parts:\n"
           "Part Touring bicycle at 899.00 \n"
           "Part Steel frame at 349.00 \n"
           "Part Wheel 28\" at 89.50 \n"
           "Part Spoke at 0.80 \n"
           "Part Brass bell at 12.00 \n"
           "End of the report.\n";
  }

  // The texts of the report's comments that still hold a command other than an OPEN.
  std::vector<std::string> commandComments() const {
    EXPECT_TRUE(host::word::docx::checkStructure(report_).empty());
    const auto opened = host::word::docx::openDocx(report_);
    std::vector<std::string> commands;
    for (std::size_t i = 1; i <= opened.document->commentCount(); ++i) {
      const std::string text = host::com::utf8FromUtf16(
          opened.document->commentText(opened.document->commentByIndex(i)));
      if (text.size() > 1 && text[1] == ':' &&
          std::string("FXRQMS").find(text[0]) != std::string::npos)
        commands.push_back(text);
    }
    return commands;
  }

  fs::path template_;
  const fs::path report_ = folder_.path() / "shopRpt.docx";
  const fs::path log_ = folder_.path() / "shopRptLog.docx";
};

TEST_F(ShopFaults, ANameTheLibraryCannotAnswerIsTheOnlyThingMissing) {
  // Customer 2's name makes the library's statement fail, the other names do not.
  writeData("ALTER TABLE customer RENAME TO customer_row;\n"
            "CREATE VIEW customer AS SELECT id, CASE WHEN id = 2 THEN "
            "abs(id - 9223372036854775807 - 3) ELSE name END AS name, city FROM customer_row;\n");
  const KivoRun result = generate();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, report_.string() + "\n" + log_.string() + "\n");
  EXPECT_THAT(result.err,
              HasSubstr("\nkivo: " + runOf(template_) +
                        "the report has errors: Kivo: The value cannot be evaluated: "
                        "F:Cust:Shop:Customer::Name:SAAA: integer overflow (shopRpt.docx, "
                        "paragraph 6: \"Customer\")"));
  EXPECT_THAT(result.err, HasSubstr("(the log is " + log_.string() + ")"));
  EXPECT_EQ(result.err.find("the report has errors"), result.err.rfind("the report has errors"))
      << result.err;
  EXPECT_EQ(reportText(), shopReport(""));
  EXPECT_EQ(commandComments(), std::vector<std::string>{});
}

TEST_F(ShopFaults, ARunThatStopsSaysTheReportIsIncompleteAndWhereItStops) {
  writeData("");
  // A DISPLAY of the shop's name without its END, after the last words of the template.
  {
    auto opened = host::word::docx::openDocx(template_);
    host::word::Document &document = *opened.document;
    const host::word::Position end = document.length() - 1;
    document.insertText(end, u" x");
    document.addComment({end, end}, u"F:Shop:Shop:Store::Name:SAAA:", u"DISPLAY");
    host::word::docx::saveDocx(document, opened.package, template_);
  }
  const KivoRun result = generate();
  EXPECT_EQ(result.status, 1);
  // The report that stops short is not saved: the file under its name is as it was (none here).
  EXPECT_EQ(result.out, log_.string() + "\n");
  EXPECT_EQ(
      result.err,
      "kivo: message: " + runOf(template_) +
          "The report is incomplete: it stops after \"Part Brass bell at 12.00\", "
          "where the generation stopped. [OK]\nkivo: message: " +
          runOf(template_) +
          "The run wrote messages to its log. Show the log? [Yes]\nkivo: " + runOf(template_) +
          "the report is incomplete: it stops after \"Part Brass bell at "
          "12.00\", where the generation stopped: Kivo: The DISPLAY has no END. "
          "(shop.docx, paragraph 7: \"x\") (the log is " +
          log_.string() + ")\n");
  EXPECT_FALSE(fs::exists(report_));
}

// A part without a picture is one value that fails: the run names the part and its attribute,
// and the rest of the report is there.
TEST_F(ShopFaults, APartWithoutAPictureIsTheOnlyThingMissing) {
  writeData("UPDATE part SET picture = NULL WHERE code = 'SPOKE-1';\n");
  const KivoRun result = generate();
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(
      result.err,
      "kivo: message: " + runOf(template_) +
          "The run wrote messages to its log. Show the log? [Yes]\nkivo: " + runOf(template_) +
          "the report has errors: Kivo: The picture cannot be evaluated: "
          "F:SubSub2:Shop:Part::Picture:GAA: The domain Shop returned no picture for the "
          "attribute Picture of the Part with Code=SPOKE-1, so the report shows none there. "
          "(shopRpt.docx, paragraph 13: \"Part Spoke at 0.80\") (the log is " +
          log_.string() + ")\n");
  EXPECT_EQ(reportText(), shopReport("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m"));
  // The other parts' pictures are there.
  const auto opened = host::word::docx::openDocx(report_);
  EXPECT_EQ(opened.document->pictureCount(), 4u);
}

} // namespace
} // namespace kivo_test
