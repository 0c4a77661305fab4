/*
 * Checks the exact paragraphs that the change and link reports write, and the calls that must
 * write nothing. A report opens its engine document when it first writes, and the tests read the
 * newest document back, so the report under test has to be the last one that wrote. The fixture
 * supplies a real folder as a file-system object and a small template whose commands serve as link
 * targets. Link text rewriting is checked on its own, without a report.
 */
#include "kivo/generation/change_report.h"
#include "kivo/generation/link_report.h"

#include "kivo/command/attribute_primary.h"
#include "kivo/command/connector.h"
#include "kivo/command/constant_primary.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation_support/generation_fixture.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/field_element.h"
#include "kivo/word/elements/kivo_element.h"

#include <functional>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class ChangeLogTest : public GenerationTest {
protected:
  // The domain is registered after the base set-up and before any test body, because the directory
  // class and the folder object are both looked up in it.
  void SetUp() override {
    GenerationTest::SetUp();
    KivoStatus status;
    registerFileSysDomain(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
  }

  // Reads the last document in the engine's list, so a document opened after the report would be
  // read in its place.
  Lines reportParagraphs() const { return paragraphs(*engine().documents().back()); }

  // An object of the file-system domain for the folder of the tests.
  KivoObject folderObject() const {
    KivoStatus status;
    // The path is escaped before it joins the image, so that its punctuation cannot be taken for
    // the colons and equals sign that divide the image.
    KivoString image("FileSys:Directory:Filename=");
    image += escapeNonAlphanumeric(folder_.path().c_str()).getText();
    KivoObject object(image, status);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    return object;
  }

  // "Total " [LIMIT] "big " [DISPLAY] "42" [ENDDISP] [ENDLIM] ".", saved and registered; the
  // LIMIT starts at 6, the DISPLAY at 11.
  std::string makeTemplate() {
    const std::string name = makeDocument("Plan.docx", "");
    const std::pair<const char *, const char *> pieces[] = {
        {nullptr, "Total "}, {"LIMIT", "S:lim"},    {nullptr, "big "},   {"DISPLAY", "F:name"},
        {nullptr, "42"},     {"ENDDISP", "F:name"}, {"ENDLIM", "S:lim"}, {nullptr, "."}};
    // A null keyword marks body text; any other piece becomes a comment. Each comment takes one
    // position in the text: "Total " fills 0 to 5, the LIMIT stands at 6, "big " fills 7 to 10 and
    // the DISPLAY stands at 11. Changing a piece shifts the positions the tests use.
    for (const auto &[keyword, text] : pieces) {
      if (keyword == nullptr) {
        insertTextAtSelection(text, 0);
      } else {
        // The initials are set first because a new comment takes the user's initials current at
        // that moment, and they carry the command's keyword.
        writeUserInitials(keyword);
        insertCommentAtSelection(text);
      }
    }
    saveActiveAs("Plan.docx");
    registerActiveDocument();
    return name;
  }
};

struct LineCase {
  const char *name;
  std::function<void(KivoLinkReport &)> write;
  Lines shown;
};

TEST_F(ChangeLogTest, LineTextsOfTheChangeAndLinkReports) {
  KivoStatus status;
  const KivoClass directory = getDirectoryClass(status);
  const KivoAttribute path("Path", STRING, directory);
  const KivoAttribute mode("Mode", STRING, directory);
  KivoAssignments arguments;
  // One argument is a constant and the other is read from an attribute. The report can print only
  // the constant, so the expected line has Path=x but Mode=<NONE>.
  arguments.Append(Assignment(path, ConstantPrimary(KivoValue("x", false))));
  arguments.Append(
      Assignment(mode, AttributePrimary(mode, KivoRelationshipPath(), directory, std::nullopt)));
  const Connector open("R", directory, arguments, false);
  const std::string folder = folder_.path().string();
  // The link holds the folder in escaped form while the expected line holds it plain, so this row
  // also checks that the report decodes the value.
  KivoString link("FileSys:Directory:Filename=");
  link += escapeNonAlphanumeric(folder.c_str()).getText();

  const LineCase rows[] = {
      {"logAdded", [](KivoLinkReport &r) { r.logAdded("Plan"); }, {"Added+ ( Plan )"}},
      {"logDeleted", [](KivoLinkReport &r) { r.logDeleted("Plan"); }, {"Deleted- ( Plan )"}},
      {"logChangedValue",
       [](KivoLinkReport &r) {
         // A null element gives the lines nothing to lead to, yet both values must still be
         // written.
         KivoElement none;
         r.logChangedValue(none, "old", "new");
       },
       {"Changed - old", "Changed + new", ""}},
      {"reportConnector",
       [&](KivoLinkReport &r) {
         KivoStatus s;
         r.reportConnector(open, s);
         EXPECT_TRUE(s.isOk());
       },
       {"changed+ Connector ( Name=R, Path=x, Mode=<NONE> )", ""}},
      {"reportLink",
       [&](KivoLinkReport &r) {
         KivoStatus s;
         r.reportLink(link, s);
         EXPECT_TRUE(s.isOk()) << s.getMessage();
       },
       {"changed+ Link ( Domain=FileSys, Class=Directory, " + folder + " )", ""}},
      {"reportInset",
       [](KivoLinkReport &r) { r.reportInset("part.docx"); },
       {"changed+ Inset ( Filename = part.docx )", ""}},
      {"reportCrossReference",
       [](KivoLinkReport &r) { r.reportCrossReference("part.docx"); },
       {"changed+ Cross Reference ( Filename = part.docx )", ""}},
      {"reportSkipped",
       [](KivoLinkReport &r) { r.reportSkipped("old.docx", "Link"); },
       {"skipped- Link filename old.docx", ""}},
      {"writeElementLink",
       [](KivoLinkReport &r) { r.writeElementLink("to the element", "Plan.docx@3"); },
       {"to the element", ""}},
      {"writeObjectLink",
       [](KivoLinkReport &r) { r.writeObjectLink("to the object", "FileSys:File:x"); },
       {"to the object", ""}},
  };
  for (const LineCase &row : rows) {
    // A new, untitled report for each row keeps earlier rows' lines and any heading out of the
    // comparison.
    KivoLinkReport report;
    row.write(report);
    EXPECT_EQ(reportParagraphs(), row.shown) << row.name;
  }
}

TEST_F(ChangeLogTest, CommandsAndLinksWithoutArgumentsWriteNothing) {
  // Counted before the report is constructed, so a document opened by the constructor alone would
  // also fail the last check.
  const std::size_t before = documentCount();
  KivoStatus status;
  KivoLinkReport report("Links");
  report.reportConnector(Connector("R", getDirectoryClass(status), KivoAssignments(), false),
                         status);
  EXPECT_EQ(status, KivoStatus(62, loadString(kMsgNoConstructorArguments)));
  // Reset so that the next code can only come from the next call.
  status = KivoStatus();
  report.reportLink("FileSys:Directory", status);
  EXPECT_EQ(status, KivoStatus(62, loadString(kMsgBadObjectImage)));
  status = KivoStatus();
  // This image is complete, unlike the one before it, so it gets as far as the domain lookup and
  // fails there with 63 instead of 62.
  report.reportLink("Nowhere:Directory:Filename=a", status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_TRUE(report.isEmpty());
  EXPECT_EQ(documentCount(), before);
}

TEST_F(ChangeLogTest, ObsoleteLinksNameTheirDomainObsolete) {
  // The suffix goes in before the first colon, and only when a domain name precedes it. An element
  // link without a colon, an empty domain and an empty link come back unchanged.
  const std::pair<const char *, const char *> rows[] = {
      {"FileSys:File:Filename=a", "FileSys.obsolete:File:Filename=a"},
      {"Plan.docx@12", "Plan.docx@12"},
      {":File:x", ":File:x"},
      {"", ""},
  };
  for (const auto &[link, obsolete] : rows) {
    EXPECT_EQ(obsoleteLinkText(link).str(), obsolete) << link;
  }
}

TEST_F(ChangeLogTest, LinesAboutElementsAndObjectsLeadOnlyWhereThereIsAPlace) {
  const std::string plan = makeTemplate();
  KivoStatus status;
  // An element is named by its document and position, here the LIMIT at 6; writing its image must
  // give the same text back.
  KivoElement limit(status, KivoString(plan + "@6"));
  ASSERT_FALSE(limit.isNull()) << status.getMessage();
  EXPECT_EQ(limit.doWriteImage(status).str(), plan + "@6");
  KivoElement display(status, KivoString(plan + "@11"));
  KivoFieldElement field = display.toFieldElement(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  KivoNodeElement node = limit.toNodeElement(status);
  const KivoObject object = folderObject();
  const std::string folder = folder_.path().string();

  KivoChangeReport changes("Changes");
  // The old value is not passed in: the report reads 42 from the DISPLAY's region in the document.
  changes.reportChanged(status, field, "43", object);
  EXPECT_TRUE(status.isOk());
  KivoFieldElement noField;
  // Without a field there is no old value to show, but the object still gives the line a place to
  // lead to, so +44 is written.
  changes.reportChanged(status, noField, "44", object);
  // With neither field nor object there is no place at all, and 45 must not appear among the
  // lines.
  changes.reportChanged(status, noField, "45", KivoObject());
  changes.reportAdded(status, object);
  EXPECT_TRUE(status.isOk());
  changes.reportDeleted(status, node);
  changes.logAddedElement(status, limit);
  changes.logDeletedElement(status, limit);
  changes.logReplacedLink(status, limit, "FileSys:File:old", "FileSys:File:new");
  KivoElement none;
  // The same rule for links: with a null element, the old and new link texts are not written a
  // second time.
  changes.logReplacedLink(status, none, "FileSys:File:old", "FileSys:File:new");
  EXPECT_EQ(reportParagraphs(), (Lines{"Changes",
                                       "",
                                       "changed-42",
                                       "+43",
                                       "",
                                       "+44",
                                       "",
                                       "",
                                       "added+Filename=" + folder,
                                       "",
                                       "deleted-S:lim",
                                       "",
                                       "Addedd+S:lim",
                                       "",
                                       "Deleted-S:lim",
                                       "",
                                       "Changed-FileSys:File:old",
                                       "+FileSys:File:new",
                                       "",
                                       ""}));
}

} // namespace
} // namespace kivo_test
