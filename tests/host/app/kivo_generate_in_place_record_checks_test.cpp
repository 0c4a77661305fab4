// A report kept up to date in place that a person or a reviewer edits between runs, through the
// real program on both roads: Kivo's record of what it hid is acted on only where the document
// still agrees with it, so every run shows what a first run of the template over the same data
// shows; the person's bookmarks stay theirs; a record written another way reads the same, and one
// that cannot be placed, or that a template carries, decides nothing.
#include "host/app/in_place_runs.h"
#include "host/app/in_place_sequences.h"
#include "host/app/table_shapes.h"
#include "host/com/bstr.h"

#include <functional>
#include <regex>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::word::Document;
using host::word::Position;

using Edit = std::function<void(Document &)>;

std::u16string utf16(const std::string &text) { return host::com::utf16FromUtf8(text); }

Position find(const Document &document, const std::string &text) {
  const std::u16string all = document.rawText({0, document.length()});
  const std::size_t at = all.find(utf16(text));
  if (at == std::u16string::npos)
    throw std::runtime_error("no " + text);
  return static_cast<Position>(at);
}

// The table holding the text, and the row in it; the document's first table for an empty text.
std::pair<host::word::Table *, std::size_t> rowHolding(Document &document,
                                                       const std::string &text) {
  for (host::word::Table *table : document.tables())
    for (std::size_t row = 0; row < table->rowCount(); ++row)
      if (document.rawText(document.rowRange(*table, row)).find(utf16(text)) !=
          std::u16string::npos)
        return {table, row};
  throw std::runtime_error("no row holds " + text);
}

// Deletes the row as a word processor does: the comments in it go with it.
Edit deleteRowHolding(const std::string &text) {
  return [=](Document &document) {
    const auto [table, row] = rowHolding(document, text);
    document.deleteRange(document.rowRange(*table, row));
  };
}

Edit deleteTableHolding(const std::string &text) {
  return [=](Document &document) {
    document.deleteRange(document.tableRange(*rowHolding(document, text).first));
  };
}

// A reviewer's comment on the text; "before" puts it on the first character, else on the last.
Edit addReviewComment(const std::string &on, const std::string &said) {
  return [=](Document &document) {
    const Position at = find(document, on);
    document.addComment({at, at + static_cast<Position>(on.size())}, utf16(said), u"RV",
                        u"Reviewer");
  };
}

// Deletes (resolves) the reviewer's comment that says the text.
Edit deleteReviewComment(const std::string &said) {
  return [=](Document &document) {
    for (std::size_t index = 1; index <= document.commentCount(); ++index) {
      const host::word::Comment &comment = document.commentByIndex(index);
      if (document.commentText(comment) == utf16(said)) {
        document.deleteComment(comment);
        return;
      }
    }
    throw std::runtime_error("no comment says " + said);
  };
}

Edit both(Edit first, Edit second) {
  return [=](Document &document) {
    first(document);
    second(document);
  };
}

void editDocument(const fs::path &path, const Edit &edit) {
  auto opened = host::word::docx::openDocx(path);
  edit(*opened.document);
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

struct RunStep {
  FileRecords people;
  // The person's edit of the report before the run.
  Edit edit;
};

struct EditCase {
  const char *name;
  std::string spec;
  std::vector<RunStep> steps;
  // The same edit of the template that a fresh first run is compared with, where the person's
  // edit took out what the template holds too.
  Edit templateEdit = {};
  friend void PrintTo(const EditCase &c, std::ostream *out) { *out << c.name; }
};

const FileRecords kWithoutBob = {{"P1", "Ann"}, {"P3", "Cleo"}};
const FileRecords kWithDan = {{"P1", "Ann"}, {"P2", "Bob"}, {"P3", "Cleo"}, {"P4", "Dan"}};
const FileRecords kNone = {};

// "No. P1 | Ann from here" per record, under a heading paragraph.
const std::string kNumberedTable = "Heading\n" + kPeople + people.masterStart() + "\n|" +
                                   people.repeatStart() + "No. " + people.field(1) + "|" +
                                   people.field(2) + " from here" + people.repeatEnd() + "\n" +
                                   people.masterEnd() + "End.";
const Records persons("Person", "People");
// "Person P1 Ann" per record.
const std::string kPersonParagraphs = "Heading\n" + kPeople + "\n" + persons.start() + "Person " +
                                      persons.field(1) + " " + persons.field(2) + "\n" +
                                      persons.end() + "End.";

class InPlaceRecordChecks : public InPlaceRunsTest, public testing::WithParamInterface<EditCase> {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }
};

TEST_P(InPlaceRecordChecks, EveryRunShowsWhatAFirstRunOfTheTemplateShows) {
  const EditCase &edited = GetParam();
  const auto write = [&](const fs::path &path) {
    writeMergedTemplate(path, edited.spec);
    if (edited.templateEdit)
      editDocument(path, edited.templateEdit);
  };
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    writeMergedTemplate(document(), edited.spec);
    for (std::size_t step = 0; step < edited.steps.size(); ++step) {
      SCOPED_TRACE("run " + std::to_string(step + 1));
      if (edited.steps[step].edit)
        editDocument(document(), edited.steps[step].edit);
      writeData("people.csv", csvText(edited.steps[step].people));
      const InPlaceRun kept = generateInPlace(document(), road);
      const InPlaceRun first = firstRunOfFreshCopy(
          step == 0 || !edited.templateEdit
              ? std::function<void(const fs::path &)>(
                    [&](const fs::path &path) { writeMergedTemplate(path, edited.spec); })
              : std::function<void(const fs::path &)>(write),
          document(), road);
      ASSERT_EQ(kept.status, first.status) << kept.err << "\n" << first.err;
      EXPECT_EQ(kept.shown, first.shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    PersonEdits, InPlaceRecordChecks,
    testing::Values(
        EditCase{"ARecordsRowDeleted",
                 kNumberedTable,
                 {{kThreePeople, {}}, {kThreePeople, deleteRowHolding("Bob")}, {kWithDan, {}}}},
        EditCase{"TheLastRowDeleted",
                 kNumberedTable,
                 {{kThreePeople, {}}, {kThreePeople, deleteRowHolding("Cleo")}, {kWithDan, {}}}},
        EditCase{"ARowDeletedWhoseRecordLeftTheData",
                 kNumberedTable,
                 {{kThreePeople, {}}, {kWithoutBob, deleteRowHolding("Bob")}, {kWithDan, {}}}},
        EditCase{"ARowDeletedAfterAnotherWasHidden",
                 kNumberedTable,
                 {{kThreePeople, {}},
                  {kWithoutBob, {}},
                  {kWithoutBob, deleteRowHolding("Ann")},
                  {kWithDan, {}}}},
        EditCase{"TheTableDeleted",
                 kNumberedTable,
                 {{kThreePeople, {}}, {kThreePeople, deleteTableHolding("Bob")}, {kWithDan, {}}}},
        // A reviewer resolves their comment and adds another: the count of comments holds.
        EditCase{"AReviewersCommentResolvedAndAnotherAddedInATable",
                 kNumberedTable,
                 {{kThreePeople, addReviewComment("Heading", "check the heading")},
                  {kNone, {}},
                  {kNone, both(deleteReviewComment("check the heading"),
                               addReviewComment("End.", "and the end"))},
                  {kThreePeople, {}},
                  {kWithDan, {}}}},
        EditCase{"AReviewersCommentResolvedAndAnotherAddedInParagraphs",
                 kPersonParagraphs,
                 {{kThreePeople, addReviewComment("Heading", "check the heading")},
                  {kNone, {}},
                  {kNone, both(deleteReviewComment("check the heading"),
                               addReviewComment("End.", "and the end"))},
                  {kThreePeople, {}},
                  {kWithDan, {}}}},
        EditCase{"TwoCommentsAboveDeleted",
                 kPersonParagraphs,
                 {{{{"P1", "Ann"}, {"P2", "Bob"}},
                   both(addReviewComment("Heading", "one"), addReviewComment("Heading", "two"))},
                  {kThreePeople, both(deleteReviewComment("one"), deleteReviewComment("two"))},
                  {kWithDan, {}}}},
        EditCase{"TwoCommentsAboveDeletedAndTwoAddedBelow",
                 kPersonParagraphs,
                 {{kThreePeople,
                   both(addReviewComment("Heading", "one"), addReviewComment("Heading", "two"))},
                  {kWithoutBob, {}},
                  {kWithoutBob,
                   both(both(deleteReviewComment("one"), deleteReviewComment("two")),
                        both(addReviewComment("End.", "three"), addReviewComment("End.", "four")))},
                  {kThreePeople, {}}}},
        EditCase{"ACommentAddedInsideAKeptRow",
                 kNumberedTable,
                 {{kThreePeople, {}},
                  {kWithoutBob, addReviewComment("Cleo", "inside")},
                  {kWithDan, {}}}}),
    [](const testing::TestParamInfo<EditCase> &info) { return std::string(info.param.name); });

// Kivo's record of what it hid, as the document holds it.
host::word::CustomXmlPart *recordPart(Document &document) {
  for (host::word::CustomXmlPart &part : document.customXmlParts)
    if (part.namespaceUri == u"urn:kivo:hidden-regions")
      return &part;
  return nullptr;
}

std::string replaced(std::string text, const std::string &what, const std::string &with) {
  return std::regex_replace(text, std::regex(what), with);
}

// The record as the version before wrote it: a line per range, placed by the ordinal of a
// comment among all of them and its text; the comment's place is found by the keyword, text
// and occurrence the record names.
std::string versionOneOf(const Document &document, const std::string &xml) {
  const std::regex range(
      "<range length=\"(\\d+)\" commands=\"\\d+\">\\s*<from(?: keyword=\"([^\"]*)\" "
      "text=\"([^\"]*)\")? occurrence=\"(\\d+)\" offset=\"(\\d+)\"/>[^]*?</range>");
  std::string lines;
  for (auto match = std::sregex_iterator(xml.begin(), xml.end(), range);
       match != std::sregex_iterator(); ++match) {
    const std::string keyword = (*match)[2];
    // Both versions write a backslash twice; the texts here hold no other escape. The earlier
    // version's line is character data, where a quote stands as itself.
    const std::string text = replaced((*match)[3], "&quot;", "\"");
    const std::string unescaped =
        replaced(replaced(replaced(replaced(text, "\\\\\\\\", "\\"), "&lt;", "<"), "&gt;", ">"),
                 "&amp;", "&");
    int occurrence = std::stoi((*match)[4]);
    std::size_t ordinal = 0;
    for (std::size_t index = 1; occurrence > 0 && index <= document.commentCount(); ++index) {
      const host::word::Comment &comment = document.commentByIndex(index);
      if (host::com::utf8FromUtf16(std::u16string(comment.initials)) == keyword &&
          host::com::utf8FromUtf16(document.commentText(comment)) == unescaped && --occurrence == 0)
        ordinal = index;
    }
    if (occurrence > 0)
      throw std::runtime_error("no comment " + keyword + " " + text);
    lines += "region\t" + std::to_string(ordinal) + "\t" + std::string((*match)[5]) + "\t" +
             std::string((*match)[1]) + "\t-\t" + text + "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hidden xmlns=\"urn:kivo:hidden-regions\" "
         "version=\"1\" comments=\"" +
         std::to_string(document.commentCount()) + "\">\n" + lines + "</hidden>\n";
}

void rewriteRecord(const fs::path &path,
                   const std::function<std::string(const Document &, std::string)> &rewrite) {
  auto opened = host::word::docx::openDocx(path);
  host::word::CustomXmlPart *part = recordPart(*opened.document);
  if (part == nullptr)
    throw std::runtime_error("no record");
  part->xml = utf16(rewrite(*opened.document, host::com::utf8FromUtf16(part->xml)));
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

struct RecordCase {
  const char *name;
  std::function<std::string(const Document &, std::string)> rewrite;
  friend void PrintTo(const RecordCase &c, std::ostream *out) { *out << c.name; }
};

class InPlaceRecordRead : public InPlaceRunsTest, public testing::WithParamInterface<RecordCase> {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }
};

// After a run that hid Bob's row, the record is rewritten; the next runs show what first runs
// show, Bob's row included, and the template's own region never.
TEST_P(InPlaceRecordRead, TheNextRunsShowWhatFirstRunsShow) {
  const auto write = [](const fs::path &path) { writeMergedTemplate(path, kNumberedTable); };
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    write(document());
    writeData("people.csv", csvText(kThreePeople));
    ASSERT_EQ(generateInPlace(document(), road).status, 0);
    writeData("people.csv", csvText(kWithoutBob));
    ASSERT_EQ(generateInPlace(document(), road).status, 0);
    rewriteRecord(document(), GetParam().rewrite);
    for (const FileRecords &records : {kThreePeople, kWithDan}) {
      writeData("people.csv", csvText(records));
      const InPlaceRun kept = generateInPlace(document(), road);
      const InPlaceRun first = firstRunOfFreshCopy(write, document(), road);
      ASSERT_EQ(kept.status, 0) << kept.err;
      EXPECT_EQ(kept.shown, first.shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Records, InPlaceRecordRead,
    testing::Values(RecordCase{"AsWritten", [](const Document &, std::string xml) { return xml; }},
                    RecordCase{"AsTheVersionBeforeWroteIt", versionOneOf},
                    RecordCase{"TheVersionBeforeInSingleQuotes",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "\"", "'");
                               }},
                    RecordCase{"TheVersionBeforeWithBlanksAroundItsAttributes",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "=", " = ");
                               }},
                    RecordCase{"TheVersionBeforeIndented",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "\nregion",
                                                 "\n    region");
                               }},
                    RecordCase{"InSingleQuotesAndIndented",
                               [](const Document &, std::string xml) {
                                 return replaced(replaced(xml, "\"", "'"), "\n", "\n\t\t");
                               }},
                    RecordCase{"AnAnchorThatIsNotThere",
                               [](const Document &, std::string xml) {
                                 return replaced(xml, "occurrence=\"1\"", "occurrence=\"9\"");
                               }},
                    RecordCase{"TheVersionBeforeWithAnAnchorThatIsNotThere",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "\tR:", "\tR:gone");
                               }},
                    RecordCase{"ARangePastTheEnd",
                               [](const Document &, std::string xml) {
                                 return replaced(xml, "length=\"\\d+\"", "length=\"99999\"");
                               }},
                    RecordCase{"TheVersionBeforeWithARangePastTheEnd",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "\t-\t", "0000\t-\t");
                               }},
                    RecordCase{"TheVersionBeforeWithNoRanges",
                               [](const Document &document, std::string xml) {
                                 return replaced(versionOneOf(document, xml), "region[^\n]*\n", "");
                               }},
                    RecordCase{"NoRanges",
                               [](const Document &, std::string xml) {
                                 return replaced(xml, "<range[^]*</range>\n", "");
                               }}),
    [](const testing::TestParamInfo<RecordCase> &info) { return std::string(info.param.name); });

class InPlaceRecordOwnership : public InPlaceRunsTest {
protected:
  fs::path document() const { return folder_.path() / "plan.docx"; }
};

// A template Kivo never generated may carry a record (copied with another document's parts), here
// one as the version before wrote it that would show the REPEAT's row and hide its "No. ": its
// first run trusts none of it.
TEST_F(InPlaceRecordOwnership, ATemplatesRecordDecidesNothing) {
  const auto write = [](const fs::path &path) { writeMergedTemplate(path, kNumberedTable); };
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    write(document());
    auto opened = host::word::docx::openDocx(document());
    std::size_t repeat = 0;
    for (std::size_t index = 1; index <= opened.document->commentCount(); ++index)
      if (std::u16string(opened.document->commentByIndex(index).initials) == u"REPEAT")
        repeat = index;
    const std::string text = host::com::utf8FromUtf16(
        opened.document->commentText(opened.document->commentByIndex(repeat)));
    opened.document->customXmlParts.push_back(
        {utf16("<hidden xmlns=\"urn:kivo:hidden-regions\" version=\"1\" comments=\"" +
               std::to_string(opened.document->commentCount()) + "\">\nregion\t" +
               std::to_string(repeat) + "\t0\t6\t1-5\t" + text + "\n</hidden>\n"),
         u"urn:kivo:hidden-regions", "{6E2A1C3B-0000-4000-8000-000000000142}"});
    host::word::docx::saveDocx(*opened.document, opened.package, document());
    for (const FileRecords &records : {kThreePeople, kWithDan}) {
      writeData("people.csv", csvText(records));
      const InPlaceRun kept = generateInPlace(document(), road);
      const InPlaceRun first = firstRunOfFreshCopy(write, document(), road);
      ASSERT_EQ(kept.status, 0) << kept.err;
      EXPECT_EQ(kept.shown, first.shown);
    }
  }
}

// The person's bookmarks, of names a run could choose for its placement marks in any case, are
// where the person put them after every run.
TEST_F(InPlaceRecordOwnership, APersonsBookmarksStay) {
  const std::vector<std::u16string> names = {u"KivoHidden1", u"kivohidden1s1", u"KIVOHIDDEN2",
                                             u"KivoHidden1_2"};
  for (const std::string road : {"", "refuse"}) {
    SCOPED_TRACE("road \"" + road + "\"");
    writeMergedTemplate(document(), kNumberedTable);
    editDocument(document(), [&](Document &document) {
      const Position at = find(document, "Heading");
      for (const std::u16string &name : names)
        document.addBookmark(name, {at, at + 7});
    });
    for (const FileRecords &records : {kThreePeople, kWithoutBob, kNone, kWithDan}) {
      writeData("people.csv", csvText(records));
      ASSERT_EQ(generateInPlace(document(), road).status, 0);
      const auto opened = host::word::docx::openDocx(document());
      for (const std::u16string &name : names) {
        const host::word::Bookmark *mark = opened.document->bookmark(name);
        ASSERT_NE(mark, nullptr) << host::com::utf8FromUtf16(name);
        EXPECT_EQ(opened.document->rawText(opened.document->bookmarkRange(*mark)), u"Heading");
      }
      EXPECT_EQ(opened.document->bookmarks().size(), names.size());
    }
  }
}

} // namespace
} // namespace kivo_test
