// The answers the template guide and the troubleshooting page give a newcomer, run as they are
// written through the real program: each template below is the guide's example, its commands
// kept in comments as a person writes them.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "support/test_paths.h"

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

// Each test here writes a spec and its data files into folder_, runs the real program on them,
// then runs it again to read the report back as plain text. generate must therefore come before
// reportText, and one test may repeat the pair for several cases. The file names are fixed:
// guide.docx is the template, guideRpt.docx its report. The previous report is removed before a
// run, so a run that writes none cannot pass on the one before.
class GuideAnswers : public KivoProgramTest {
protected:
  // Generates the template written from the spec beside the data files; the run's outcome.
  KivoRun generate(const std::string &spec,
                   const std::vector<std::pair<std::string, std::string>> &files = {}) {
    // The data files must be complete before the program starts: each ofstream is a temporary, so
    // it is flushed and closed at the end of its statement. Binary mode keeps the line ends and
    // tabs exactly as the case gives them.
    for (const auto &[name, content] : files)
      std::ofstream(folder_.path() / name, std::ios::binary) << content;
    writeTemplate(folder_.path() / "guide.docx", spec);
    // Each run's report is new: no question whether to replace the one before.
    fs::remove(folder_.path() / "guideRpt.docx");
    // The outcome is returned unchecked because some tests expect a failure. A caller that goes on
    // to reportText checks the status first, as there may be no report to open otherwise.
    return run({"generate", (folder_.path() / "guide.docx").string()});
  }

  // "PATH: ", the template as the lines of its run name it.
  std::string templateName() const { return (folder_.path() / "guide.docx").string() + ": "; }

  // The report is read by a second run of the program, so a wrong text can come from generating or
  // from reading. EXPECT is used rather than ASSERT because ASSERT returns without a value and so
  // only compiles in a void function; after a failure the text is still returned to the caller's
  // comparison.
  std::string reportText() {
    const KivoRun text = run({"open", (folder_.path() / "guideRpt.docx").string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }
};

// The records of a comma-separated file, one paragraph per record: the REPEAT's condition and the
// place of its ENDREP vary.
std::string recordsTemplate(const std::string &condition, bool endBeforeParagraphMark = false) {
  // The condition goes directly after the colon that follows N=Records, so an empty one leaves a
  // text ending in "N=Records:". A condition brings no leading colon of its own.
  const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:" + condition;
  // The MASTER's text is the REPEAT's with its first letter exchanged: "R:Row:..." becomes
  // "M:Row:...". Deriving it keeps the two alike whatever the condition is.
  const std::string master = "M" + repeat.substr(1);
  // Both ENDs are one string, so they move together and the REPEAT is closed before the MASTER
  // around it. The flag decides on which side of the paragraph mark they stand: with the mark
  // inside the region each record gets its own paragraph, with the mark after it all records share
  // one.
  const std::string end = "{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}";
  // The report shows Field02, the second field, whatever field the condition tests. NAME is only
  // the text that the DISPLAY replaces. "People" before the region and "End" after it let a test
  // see that nothing was lost or added at the region's edges.
  return "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n{{MASTER " + master +
         "}}{{REPEAT " + repeat +
         "}}{{DISPLAY F:Row:FileSys:FileRecord::Field02:SAAA:}}NAME"
         "{{ENDDISP F:Row:FileSys:FileRecord::Field02:SAAA:}}" +
         (endBeforeParagraphMark ? end + "\n" : "\n" + end) + "End\n";
}

TEST_F(GuideAnswers, ALineOfColumnNamesIsARecordThatTheConditionLeavesOut) {
  // The #FIELD_DELIMITER line gives no record, while "id,name" is read like any other line: its
  // first field is "id" and its second "name".
  const std::string people = "#FIELD_DELIMITER ,\nid,name\nP1,Ann\nP2,Bob\n";
  struct Case {
    const char *condition;
    const char *text;
  };
  // Without a condition the line of column names appears as the record "name". The second case
  // compares Field01 with the text "id", which leaves out that line alone, since the other records
  // have P1 and P2 there.
  for (const Case test : {Case{"", "People\nname\nAnn\nBob\nEnd\n"},
                          Case{"!=A:FileSys:FileRecord::Field01:Sid", "People\nAnn\nBob\nEnd\n"}}) {
    SCOPED_TRACE(test.condition);
    const KivoRun generated = generate(recordsTemplate(test.condition), {{"people.csv", people}});
    ASSERT_EQ(generated.status, 0) << generated.err;
    // Standard error must be empty too, so a run that writes the right report but adds a warning
    // fails here.
    EXPECT_EQ(generated.err, "");
    EXPECT_EQ(reportText(), test.text);
  }
}

// A file whose header names no field delimiter is split at blanks: one whose first record holds
// commas, semicolons or tabs is told, once a run though the file is read several times, which
// header line to add; a file that names its delimiter, or holds only blanks, is not (a header
// line that names none is told in words of its own: FirstWeekTold).
TEST_F(GuideAnswers, AFileWithoutItsFieldDelimiterLineIsToldWhichLineToAdd) {
  struct Case {
    const char *records;
    const char *written; // the delimiter the warning offers; none when it says nothing
  };
  // "Ann;Smith;3,5" holds both semicolons and a comma, and the semicolon is the one that must be
  // offered. A tab is offered as the two characters \t, which can be seen in a message. The
  // #KEY_FIELDS case shows that a header line ahead of the record does not stop the warning, and
  // that the record looked at is the one after it.
  const Case cases[] = {
      {"Ann,Smith,3\nBob,Jones,4\n", ","},
      {"Ann;Smith;3,5\n", ";"},
      {"Ann\tSmith\t3\n", "\\t"},
      {"#KEY_FIELDS 1\nAnn,Smith\n", ","},
      {"#FIELD_DELIMITER ,\nAnn,Smith\n", nullptr},
      {"Ann Smith 3\n", nullptr},
      {"", nullptr},
  };
  const std::string file = (folder_.path() / "people.csv").string();
  for (const Case &test : cases) {
    SCOPED_TRACE(test.records);
    // The log is removed before each case, so that whatever is found in it afterwards was written
    // by this case's run and not by an earlier one.
    fs::remove(user_ / "logs/kivo.log");
    const KivoRun generated = generate(recordsTemplate(""), {{"people.csv", test.records}});
    EXPECT_EQ(generated.status, 0) << generated.err;
    const std::string log = readFile(user_ / "logs/kivo.log");
    // This is the warning up to the place where the delimiter is named. It is kept apart from the
    // rest so that it can also be searched for alone, whichever delimiter follows.
    const std::string told = "*** Warning: The file " + file +
                             " names no field delimiter, so its records are split at blanks, yet "
                             "its first record holds \"";
    // A case that expects silence searches for a short part of the warning, without path or
    // delimiter, so the warning in any form about any file fails it. The continue is needed
    // because a null pointer must not be joined to a string below.
    if (!test.written) {
      EXPECT_EQ(log.find("names no field delimiter"), std::string::npos) << log;
      continue;
    }
    // The delimiter appears twice, once as what the record holds and once in the line to add. Both
    // must be in the same spelling, so that the suggested line can be copied into the file as it
    // stands.
    const std::string whole = told + test.written +
                              "\": if that separates its fields, make "
                              "\"#FIELD_DELIMITER " +
                              test.written + "\" the first line of the file.\n";
    const std::size_t at = log.find(whole);
    EXPECT_NE(at, std::string::npos) << log;
    // The search starts one character past the warning just found, so a hit means that the run
    // gave it a second time. If the first search found nothing, at is npos and at + 1 wraps round
    // to 0: the whole log is then searched, which shows a warning that offers some other
    // delimiter.
    EXPECT_EQ(log.find(told, at + 1), std::string::npos) << log;
  }
}

TEST_F(GuideAnswers, AnEndrepBeforeTheParagraphMarkPutsEveryObjectOnOneLine) {
  const std::string people = "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\n";
  // The two runs differ only in where the ENDs stand. Before the paragraph mark, the repeated part
  // is the name alone and gives "AnnBob" on one line; after the mark, each name brings its own
  // mark and gives two lines.
  ASSERT_EQ(generate(recordsTemplate("", true), {{"people.csv", people}}).status, 0);
  EXPECT_EQ(reportText(), "People\nAnnBob\nEnd\n");
  ASSERT_EQ(generate(recordsTemplate(""), {{"people.csv", people}}).status, 0);
  EXPECT_EQ(reportText(), "People\nAnn\nBob\nEnd\n");
}

TEST_F(GuideAnswers, ANumberInAFieldIsFilteredAsTheGuideSays) {
  const std::string plain = "#FIELD_DELIMITER ,\nAnn,8\nBob,30\nCid,120\n";
  // The same numbers as in plain, filled up with zeros to three digits. At one width the order of
  // the letters is the order of the numbers: "008" is before "030", and "030" before "120".
  const std::string padded = "#FIELD_DELIMITER ,\nAnn,008\nBob,030\nCid,120\n";
  struct Case {
    const char *name;
    const std::string *data;
    const char *condition;
    const char *names; // the report's records
  };
  // In the last case the O before the first condition lets a record pass when either of the two
  // holds. The first pattern takes two digits from 30 to 99, the second three digits or more
  // without a leading zero. So 8 matches neither, 30 the first and 120 the second, which gives "30
  // or more" without comparing numbers.
  const Case cases[] = {
      // A text comparison goes letter by letter: "8" comes after "30", "120" before it.
      {"a text of digits", &plain, ">=A:FileSys:FileRecord::Field02:S30", "8\n30\n"},
      {"numbers of one width", &padded, ">=A:FileSys:FileRecord::Field02:S030", "030\n120\n"},
      {"the digits matched", &plain,
       "O=~A:FileSys:FileRecord::Field02:S^[3-9][0-9]$:"
       "=~A:FileSys:FileRecord::Field02:S^[1-9][0-9][0-9][0-9]*$",
       "30\n120\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const KivoRun generated =
        generate(recordsTemplate(test.condition), {{"people.csv", *test.data}});
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(reportText(), std::string("People\n") + test.names + "End\n");
  }
  // The value now starts with N in place of S, which asks for a comparison with a number while the
  // field holds text. The run must refuse with status 1 and say so, not write a report with a
  // doubtful selection.
  const KivoRun number =
      generate(recordsTemplate(">=A:FileSys:FileRecord::Field02:N30"), {{"people.csv", plain}});
  EXPECT_EQ(number.status, 1);
  const std::string named = templateName();
  // rfind with position 0 can match only at the very start, so this is a test of the prefix: it
  // gives 0 when the message begins this way and npos otherwise. The reason after the last colon
  // is left open and may be worded differently without failing here.
  EXPECT_EQ(number.err.rfind(
                "kivo: message: " + named +
                    "The run wrote messages to its log. Show the log? [Yes]\nkivo: " + named +
                    "no report was written: Kivo: The REPEAT over the Records of People "
                    "cannot be evaluated: ",
                0),
            0u)
      << number.err;
}

// The files of examples/folder-report/notes whose name matches, by name.
std::string notesTemplate(const std::string &condition) {
  // The condition sits between the relationship and the sort key. Sorting by SimpleName fixes the
  // order of the lines, so the expected texts do not depend on the order in which the system lists
  // the folder.
  const std::string repeat = "R:Note:FileSys:File:Notes:FileSys:Directory:N=Contents:" + condition +
                             ":::FileSys:DirectoryObject::SimpleName";
  const std::string master = "M" + repeat.substr(1);
  // The folder is read in the source tree, not copied, so the tests built on it depend on the
  // files it holds. A note added there whose name matches a test's pattern changes that test's
  // expected text.
  return "{{OPEN C:Notes:FileSys:Directory:Filename=" + std::string(KIVO_SOURCE_DIR) +
         "/examples/folder-report/notes}}Notes\n{{MASTER " + master + "}}{{REPEAT " + repeat +
         "}}{{DISPLAY F:Note:FileSys:File::SimpleName:SAAA:}}NAME"
         "{{ENDDISP F:Note:FileSys:File::SimpleName:SAAA:}}\n{{ENDREP " +
         repeat + "}}{{ENDMAST " + master + "}}End\n";
}

// "Check a report's text": a table's rows are lines, their cells apart by a tab, and the
// paragraph after the table a line of its own. The REPEAT has a sort order, so its MASTER's
// TABLEINFO goes where the guide says.
TEST_F(GuideAnswers, AReportsTextHasALineForEachTableRow) {
  const std::string repeat =
      "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:::R:FileSys:FileRecord::Field01";
  // With a sort order the REPEAT's text ends in an attribute name and not in a colon, so a colon
  // has to be put before TABLEINFO.
  const std::string master = "M" + repeat.substr(1) + ":TABLEINFO:A:1:";
  // The guide must hold exactly this MASTER text, names and all. Renaming Row or People here, or
  // changing the example in the guide, means changing both.
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html").find(master),
            std::string::npos);
  // Builds one cell's DISPLAY. The command and its END are given the same text, so both come from
  // a single string.
  const auto shown = [](const std::string &field) {
    const std::string display = "F:Row:FileSys:FileRecord::" + field + ":SAAA:";
    return "{{DISPLAY " + display + "}}X{{ENDDISP " + display + "}}";
  };
  // A spec line starting with | is a table row whose cells are parted by |. The REPEAT opens in
  // the second row's first cell and ends in its last, so that the whole row is repeated, while the
  // row with Name and City stands once.
  const KivoRun generated = generate(
      "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n{{MASTER " + master +
          "}}\n|Name|City\n|{{REPEAT " + repeat + "}}" + shown("Field01") + "|" + shown("Field02") +
          "{{ENDREP " + repeat + "}}\n{{ENDMAST " + master + "}}After the table.\n",
      {{"people.csv", "#FIELD_DELIMITER ,\nAnn,Leeds\nBob,York\nCid,Hull\n"}});
  ASSERT_EQ(generated.status, 0) << generated.err;
  // The empty line after "People" is the paragraph that holds only the MASTER command. The records
  // were written from Ann to Cid and come out from Cid to Ann, which shows that the key's R flag
  // reversed the order and that it is not simply the file's.
  EXPECT_EQ(reportText(), "People\n\nName\tCity\nCid\tHull\nBob\tYork\nAnn\tLeeds\n"
                          "After the table.\n");
}

// The guide's examples of a sort key with flags, of U:, of I's items and of an OPEN written with
// N, run as the guide writes them.
TEST_F(GuideAnswers, TheGuidesExamplesOfKeysItemsAndOpenLettersDoWhatItSays) {
  const std::string guide =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html");
  // The values are chosen so that a wrong rule gives a visibly different report: Leeds occurs
  // twice, for the example that lists each city once, and the last field holds numbers of one, two
  // and three digits, for which text order and number order differ.
  const std::string people =
      "#FIELD_DELIMITER ,\nAnn,x,Leeds,9\nBob,x,York,30\nCid,x,Leeds,120\nDan,x,Hull,8\n";
  fs::create_directories(folder_.path() / "notes");
  // The files are created in reverse order of their names, so a list that merely followed creation
  // would not match the expected "a.txt", "b.md".
  for (const char *note : {"b.md", "a.txt"})
    std::ofstream(folder_.path() / "notes" / note) << "note";
  const std::string records = "People:FileSys:File:N=Records:";
  struct Case {
    std::string example; // as the guide writes it
    std::string open, repeat;
    const char *shown; // the class and attribute shown
    const char *text;
  };
  // With the flags NR the keys are compared as numbers, highest first: 120, 30, 9, 8, so Cid, Bob,
  // Ann, Dan. Compared as text they would come as 9, 8, 30, 120. With U: four records give three
  // cities. The list after IA lets Leeds and York through, so Dan from Hull is missing.
  const Case cases[] = {
      {"R:Row:FileSys:FileRecord:" + records + "::NR:FileSys:FileRecord::Field04",
       "C:People:FileSys:File:Filename=people.csv", "", "FileRecord::Field01",
       "Cid\nBob\nAnn\nDan\n"},
      {"R:City:FileSys:FileRecord:" + records + ":U::FileSys:FileRecord::Field03",
       "C:People:FileSys:File:Filename=people.csv", "", "FileRecord::Field03",
       "Hull\nLeeds\nYork\n"},
      {"IA:FileSys:FileRecord::Field03:SLeeds,SYork", "C:People:FileSys:File:Filename=people.csv",
       "R:Row:FileSys:FileRecord:" + records + "IA:FileSys:FileRecord::Field03:SLeeds,SYork",
       "FileRecord::Field01", "Ann\nBob\nCid\n"},
      {"N:Dir:FileSys:Directory:Filename=notes", "N:Dir:FileSys:Directory:Filename=notes",
       "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents::::FileSys:DirectoryObject::"
       "SimpleName",
       "File::SimpleName", "a.txt\nb.md\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.example);
    EXPECT_NE(guide.find(test.example), std::string::npos);
    // An example that is itself a REPEAT is used directly. One that is only a condition or an OPEN
    // cannot stand as the loop, so its case brings a REPEAT of its own and leaves the example to
    // be looked up in the guide.
    const std::string repeat = test.repeat.empty() ? test.example : test.repeat;
    // Takes the name between the first two colons, because the DISPLAY has to refer to the REPEAT
    // by it. In "R:Row:FileSys..." the name starts at index 2 and the next colon is at 5, so three
    // characters are taken: "Row".
    const std::string name = repeat.substr(2, repeat.find(':', 2) - 2);
    const std::string master = "M" + repeat.substr(1);
    const std::string display = "F:" + name + ":FileSys:" + test.shown + ":SAAA:";
    const KivoRun generated =
        generate("{{OPEN " + test.open + "}}People\n{{MASTER " + master + "}}{{REPEAT " + repeat +
                     "}}{{DISPLAY " + display + "}}X{{ENDDISP " + display + "}}\n{{ENDREP " +
                     repeat + "}}{{ENDMAST " + master + "}}End\n",
                 {{"people.csv", people}});
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(reportText(), std::string("People\n") + test.text + "End\n");
  }
}

// "A comment with other initials whose text holds no command is no command": the run leaves it
// alone, and the report keeps it.
TEST_F(GuideAnswers, ACommentWithOtherInitialsIsKeptAsAnOrdinaryComment) {
  // The sentence is searched for with the page's own line break inside it, so wrapping the guide's
  // paragraph differently fails this check even when the words stay the same. The tests below that
  // quote the guide work in the same way.
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html")
                .find("A comment with other initials (a reviewer's own, such as <code>JD</code>) "
                      "whose text holds no\ncommand is no command"),
            std::string::npos);
  const KivoRun generated = generate(
      "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\nCheck{{JD Ask Ann}} this.\n",
      {{"people.csv", "#FIELD_DELIMITER ,\nAnn\n"}});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.err, "");
  EXPECT_EQ(reportText(), "People\nCheck this.\n");
  // The text output shows only "Check this.", with no trace of the comment, so the report file
  // itself is opened to see whether the comment was kept.
  const auto report = host::word::docx::openDocx(folder_.path() / "guideRpt.docx");
  std::vector<std::u16string> kept;
  // Comments are counted from 1, so the last index is the count itself. Only those with the
  // initials JD are collected, and the comparison after the loop then asks for exactly one, with
  // its text unchanged.
  for (std::size_t i = 1; i <= report.document->commentCount(); ++i) {
    const host::word::Comment &comment = report.document->commentByIndex(i);
    if (comment.initials == u"JD")
      kept.push_back(report.document->commentText(comment));
  }
  EXPECT_EQ(kept, std::vector<std::u16string>{u"Ask Ann"});
}

// "One whose text holds a command is still read as that command, as its start, or as its END
// when the initials begin with END", with a warning at its place naming the keyword.
TEST_F(GuideAnswers, ACommandUnderOtherInitialsIsReadAsItsStartOrItsEndWithAWarning) {
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html")
                .find("One whose text holds a command (<code>C:</code>, <code>F:</code> ...) is "
                      "still read as that\ncommand, as its start, or as its END when the initials "
                      "begin with <code>END</code>\n(<code>ENDDISPLAY</code> ends a DISPLAY), and "
                      "the run warns at its place, naming the keyword its\ninitials should be."),
            std::string::npos);
  const std::string name = "F:People:FileSys:File::SimpleName:SAAA:";
  // Two commands have wrong initials: AB where OPEN belongs and ENDDISPLAY where ENDDISP belongs.
  // The DISPLAY between them is written correctly, so its region closes only if ENDDISPLAY is
  // really taken as its END.
  const KivoRun generated =
      generate("{{AB C:People:FileSys:File:Filename=people.csv}}People\n{{DISPLAY " + name +
                   "}}NAME{{ENDDISPLAY " + name + "}} here.\n",
               {{"people.csv", "#FIELD_DELIMITER ,\nAnn\n"}});
  EXPECT_EQ(generated.status, 0) << generated.err;
  const std::string named = templateName() + "*** Warning: The comment with the initials ";
  // The whole of standard error is compared, so there must be exactly these two warnings, in the
  // order of their places in the template. The text quoted with each place is what follows the
  // comment: "People" after AB and "here." after ENDDISPLAY.
  EXPECT_EQ(generated.err,
            "kivo: the run of " + (folder_.path() / "guide.docx").string() +
                " wrote 2 warnings or messages to the log " + (user_ / "logs/kivo.log").string() +
                ":\n  " + named +
                "AB holds a command, yet its initials are no keyword, so it is read as a "
                "command's start: a command's initials are its keyword in capitals, OPEN; write "
                "them so. (guide.docx, paragraph 1: \"People\")\n  " +
                named +
                "ENDDISPLAY holds a command, yet its initials are no keyword; as they begin with "
                "END, it acts as its command's END: a command's initials are its keyword in "
                "capitals, ENDDISP; write them so. (guide.docx, paragraph 2: \"here.\")\n");
  // The wrong initials cost only a warning. The OPEN took effect, since the name of the opened
  // file is shown, and the DISPLAY ended before " here.".
  EXPECT_EQ(reportText(), "People\npeople.csv here.\n");
}

// "The report links to the picture's file and holds a copy of it": a word processor shows the
// copy; with SaveGraphics=TRUE the report holds the copy alone.
TEST_F(GuideAnswers, APicturesReportLinksToItsFileAndHoldsACopy) {
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html")
                .find("The report links to the\npicture's file and holds a copy of it, which a "
                      "word processor shows; the setting\n<code>SaveGraphics=TRUE</code> keeps the "
                      "copy alone, without the link.</p>"),
            std::string::npos);
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/shop/pictures/bell.png",
                folder_.path() / "bell.png");
  const std::string picture = "F:Bell:FileSys:File::Graphic:GAA:";
  // The default has to come first: the setting stays in settings_ once it is made, and nothing
  // here takes it out again for a later pass.
  for (const bool copyAlone : {false, true}) {
    SCOPED_TRACE(copyAlone ? "SaveGraphics=TRUE" : "the default");
    if (copyAlone)
      settings_["SaveGraphics"] = "TRUE";
    const KivoRun generated =
        generate("{{OPEN C:Bell:FileSys:File:Filename=bell.png}}Bell: {{DISPLAY " + picture +
                 "}}X{{ENDDISP " + picture + "}}\n");
    ASSERT_EQ(generated.status, 0) << generated.err;
    const auto report = host::word::docx::openDocx(folder_.path() / "guideRpt.docx");
    // These two checks are ASSERTs because the lines after them use the first picture and follow
    // the pointer to its bytes.
    ASSERT_EQ(report.document->pictureCount(), 1u);
    const host::word::PictureData &data = report.document->pictureByIndex(1).data;
    ASSERT_NE(data.bytes, nullptr);
    const std::string bell = readFile(folder_.path() / "bell.png");
    // The copy must equal the file byte for byte, so a picture that was scaled or encoded anew
    // would fail. readFile gives chars, which the vector's constructor turns into unsigned bytes
    // without changing their bits.
    EXPECT_EQ(*data.bytes, std::vector<std::uint8_t>(bell.begin(), bell.end()));
    EXPECT_EQ(data.linkedFile, copyAlone ? "" : (folder_.path() / "bell.png").string());
  }
}

TEST_F(GuideAnswers, ARegularExpressionHasNoAlternationAnOrOfTwoHas) {
  struct Case {
    const char *condition;
    const char *names;
  };
  // In the second case the pattern becomes car|shop and asks for a name with that bar in it, so no
  // note matches, though both car.txt and shopping.txt would under alternation. \x5C stands for a
  // backslash in the same way, which makes the last pattern \<ideas\.md$ with a dot that matches
  // only a dot.
  const Case cases[] = {
      {"O=~A:FileSys:File::SimpleName:S^car:=~A:FileSys:File::SimpleName:S^shop",
       "car.txt\nshopping.txt\n"},
      // "|" is an ordinary character of the pattern, written \x7C in a REPEAT's text.
      {"=~A:FileSys:File::SimpleName:Scar\\x7Cshop", ""},
      {"=~A:FileSys:File::SimpleName:S\\x5C<ideas\\x5C.md$", "ideas.md\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.condition);
    const KivoRun generated = generate(notesTemplate(test.condition));
    ASSERT_EQ(generated.status, 0) << generated.err;
    // When nothing matches, names is empty and the report must read "Notes" and "End" with no
    // blank line between: the repeated paragraph goes away together with its mark.
    EXPECT_EQ(reportText(), std::string("Notes\n") + test.names + "End\n");
  }
}

TEST_F(GuideAnswers, AnOtherwiseWhoseEndlimStartsTheNextParagraphLeavesNoEmptyParagraph) {
  const std::string repeat = "R:Note:FileSys:File:Notes:FileSys:Directory:N=Contents:";
  const std::string master = "M" + repeat.substr(1);
  const std::string otherwise = "S:Otherwise_Note:FileSys:File:Note:FileSys:File:..OTHERWISE";
  // The head stops right after "No files.", without a paragraph mark, so that each case can place
  // the ENDLIM before or after that mark. The REPEAT writes an x for each file, and the folder
  // holds three, so the text for "otherwise" must not appear in the report.
  const std::string head =
      "{{OPEN C:Notes:FileSys:Directory:Filename=" + std::string(KIVO_SOURCE_DIR) +
      "/examples/folder-report/notes}}Notes\n{{MASTER " + master + "}}{{REPEAT " + repeat +
      "}}x{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}\n{{LIMIT " + otherwise +
      "}}No files.";
  struct Case {
    const char *name;
    std::string spec;
    const char *text;
  };
  // In the first case the mark after "No files." lies inside the LIMIT and is left out with the
  // text, so "End" follows "xxx" directly. In the second the mark lies behind the ENDLIM and
  // stays, which leaves an empty paragraph.
  const Case cases[] = {
      {"the ENDLIM at the next paragraph's start", head + "\n{{ENDLIM " + otherwise + "}}End\n",
       "Notes\nxxx\nEnd\n"},
      {"the ENDLIM before the paragraph mark", head + "{{ENDLIM " + otherwise + "}}\nEnd\n",
       "Notes\nxxx\n\nEnd\n"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const KivoRun generated = generate(test.spec);
    ASSERT_EQ(generated.status, 0) << generated.err;
    EXPECT_EQ(reportText(), test.text);
  }
}

TEST_F(GuideAnswers, RegionsNestUpTo250Deep) {
  // Builds the given number of LIMITs around one word, all in a single paragraph. Each level has
  // its own name, L1 outermost, so that an END can be told from its neighbours'.
  const auto nested = [](int depth) {
    std::string spec = "{{OPEN C:Notes:FileSys:Directory:Filename=.}}";
    for (int level = 1; level <= depth; ++level)
      spec +=
          "{{LIMIT S:L" + std::to_string(level) + ":FileSys:Directory:Notes:FileSys:Directory::}}";
    spec += "deep";
    // The ENDs run from the innermost level outwards. In the opening order, L1's END would come
    // while the deeper regions were still open.
    for (int level = depth; level >= 1; --level)
      spec +=
          "{{ENDLIM S:L" + std::to_string(level) + ":FileSys:Directory:Notes:FileSys:Directory::}}";
    return spec + "\n";
  };
  // The limit is tested from both sides: 250 LIMITs must still give a report and one more must
  // not. The OPEN in front of them encloses nothing and so does not count towards the depth.
  const KivoRun deepest = generate(nested(250));
  EXPECT_EQ(deepest.status, 0) << deepest.err;
  EXPECT_EQ(reportText(), "deep\n");
  const KivoRun deeper = generate(nested(251));
  EXPECT_EQ(deeper.status, 1);
  // The complete message is compared, including the name of the log the run leaves beside the
  // template, so a second complaint about the same nesting would also fail.
  EXPECT_EQ(deeper.err,
            "kivo: message: " + templateName() +
                "The run wrote messages to its log. Show the log? [Yes]\nkivo: " + templateName() +
                "no report was written: Kivo: The commands are nested more than 250 deep; the "
                "template is not generated. (guide.docx, paragraph 1) (the log is " +
                (folder_.path() / "guideLog.docx").string() + ")\n");
}

// The common mistakes, made on purpose: each gives the message the troubleshooting page quotes.
TEST_F(GuideAnswers, TheTroubleshootingPageQuotesTheMessagesTheMistakesGive) {
  const std::string page =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html");
  const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
  const std::string master = "M" + repeat.substr(1);
  const std::string open = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";
  const std::string display = "{{DISPLAY F:Row:FileSys:FileRecord::Field01:SAAA:}}NAME"
                              "{{ENDDISP F:Row:FileSys:FileRecord::Field01:SAAA:}}";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string message; // as the run says it
    std::string quoted;  // as the page quotes it
  };
  const std::string missing = (folder_.path() / "missing.csv").string();
  // The misspelt "Record" must be the same in the REPEAT, the MASTER and both their ENDs, so that
  // the only mistake the run can find is the relationship's name. The letter, M or R, is all that
  // differs.
  const auto relationshipTypo = [](const std::string &letter) {
    return letter + ":Row:FileSys:FileRecord:People:FileSys:File:N=Record:";
  };
  // The sort order's own colon left out before the key's empty flags.
  const std::string sortedShort = "::FileSys:FileRecord::Field01";
  // The records listed, the REPEAT's text (and its MASTER's) ending with `tail`, each showing the
  // DISPLAY whose text is `shown`.
  const auto listed = [&](const std::string &tail, const std::string &shown) {
    // The tail is added to all four texts, MASTER, REPEAT and their ENDs, so that they still match
    // one another when the tail itself is the mistake. With sortedShort, "N=Records:" is followed
    // by two more colons, three in a row, where a key without flags needs four.
    return open + "{{MASTER " + master + tail + "}}{{REPEAT " + repeat + tail + "}}{{DISPLAY " +
           shown + "}}NAME{{ENDDISP " + shown + "}}\n{{ENDREP " + repeat + tail + "}}{{ENDMAST " +
           master + tail + "}}End\n";
  };
  const std::string name = "F:Row:FileSys:FileRecord::Field01:SAAA:";
  const Case cases[] = {
      {"a data file that is not beside the template",
       "{{OPEN C:People:FileSys:File:Filename=missing.csv}}People\n",
       "The file missing.csv was not found at " + missing +
           "; a relative name starts at the template's folder.",
       "The file people.csv was not found at /home/ann/people.csv; a relative name starts at the "
       "template's folder."},
      {"a REPEAT without its MASTER",
       open + "{{REPEAT " + repeat + "}}" + display + "\n{{ENDREP " + repeat + "}}End\n",
       "A REPEAT must stand directly inside a MASTER region.",
       "A REPEAT must stand directly inside a MASTER region."},
      {"a REPEAT over a name no OPEN has",
       open +
           "{{MASTER M:Row:FileSys:FileRecord:Peple:FileSys:File:N=Records:}}{{REPEAT "
           "R:Row:FileSys:FileRecord:Peple:FileSys:File:N=Records:}}" +
           display +
           "\n{{ENDREP R:Row:FileSys:FileRecord:Peple:FileSys:File:N=Records:}}"
           "{{ENDMAST M:Row:FileSys:FileRecord:Peple:FileSys:File:N=Records:}}End\n",
       "No OPEN command before this one, and no REPEAT around it, has the name Peple:",
       "No OPEN command before this one, and no REPEAT around it, has the name People:"},
      {"a total row in the table of the repeated row",
       open + "{{MASTER " + master + "TABLEINFO:A:1:}}\n|Name\n|{{REPEAT " + repeat + "}}" +
           display + "{{ENDREP " + repeat + "}}\n|Total\n{{ENDMAST " + master +
           "TABLEINFO:A:1:}}End\n",
       "The table of a REPEAT over a table row goes on after the repeated row, which a report "
       "cannot hold yet. End the table with the repeated row; put a total row in a table of its "
       "own after the ENDMAST (template guide: The table command).",
       "The table of a REPEAT over a table row goes on after the repeated row, which a report "
       "cannot hold yet."},
      {"a unit after the ENDREP in the repeated row",
       open + "{{MASTER " + master + "TABLEINFO:A:0:}}\n|{{REPEAT " + repeat + "}}" + display +
           "{{ENDREP " + repeat + "}} units\n{{ENDMAST " + master + "TABLEINFO:A:0:}}End\n",
       "The text after the ENDREP in the repeated table row's last cell is left out of every "
       "row: move the ENDREP to the end of the cell to repeat the text, or put the text after "
       "the table.",
       "The text after the ENDREP in the repeated table row's last cell is left out of every "
       "row: ..."},
      {"a REPEAT without its END",
       open + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}" + display + "\n{{ENDMAST " +
           master + "}}End\n",
       "This command is not expected here.", "This command is not expected here."},
      {"a domain name typo", "{{OPEN C:People:FileSy:File:Filename=people.csv}}People\n",
       "The domain \"FileSy\" was not found. Did you mean FileSys? kivo schema lists the domains.",
       "The domain \"FileSy\" was not found. Did you mean FileSys? kivo schema lists the domains."},
      {"blanks around the colons", "{{OPEN C:People: FileSys :File:Filename=people.csv}}People\n",
       "The domain \" FileSys \" was not found. Write it without the blanks around it. kivo "
       "schema lists the domains.",
       "The domain \" FileSys \" was not found. Write it without the blanks around it."},
      {"a class name typo", "{{OPEN C:People:FileSys:Fil:Filename=people.csv}}People\n",
       "The class Fil does not exist in the domain FileSys. Did you mean File? kivo schema FileSys "
       "lists its classes.",
       "The class Fil does not exist in the domain FileSys. Did you mean File?"},
      {"an OPEN argument typo", "{{OPEN C:People:FileSys:File:FileName=people.csv}}People\n",
       "The class File has no argument named \"FileName\". Did you mean Filename? kivo schema "
       "FileSys File lists its constructor arguments.",
       "The class File has no argument named \"FileName\". Did you mean Filename? kivo schema "
       "FileSys File lists its constructor arguments."},
      {"a relationship typo",
       open + "{{MASTER " + relationshipTypo("M") + "}}{{REPEAT " + relationshipTypo("R") + "}}" +
           display + "\n{{ENDREP " + relationshipTypo("R") + "}}{{ENDMAST " +
           relationshipTypo("M") + "}}End\n",
       "The relationship \"Record\" of the class File was not found. Did you mean Records? kivo "
       "schema FileSys File lists its attributes and relationships.",
       "The relationship \"Record\" of the class File was not found. Did you mean Records?"},
      {"an attribute typo", listed("", "F:Row:FileSys:FileRecord::Feild01:SAAA:"),
       "The class has no attribute named Feild01. Did you mean Field01, Field02 or Field03? kivo "
       "schema FileSys FileRecord lists its attributes and relationships.",
       "The class has no attribute named Feild01. Did you mean Field01, Field02 or Field03?"},
      {"a sort key one colon short", listed(sortedShort, name),
       "A sort key is not written as it must be: a key is flags:domain:class:path:attribute, such "
       "as :FileSys:DirectoryObject::SimpleName after the sort order's own colon; count the "
       "colons before it (Key).",
       "A sort key is not written as it must be: ... count the colons before it (Key)."},
      {"unknown format letters", listed("", "F:Row:FileSys:FileRecord::Field01:XYZ:"),
       "The DISPLAY's format does not start with a kind of value: S (text), N (number), B (true "
       "or false) or G (picture), then its letters, such as SAAA (GeneralModifier).",
       "The DISPLAY's format does not start with a kind of value: ... (GeneralModifier)"},
      {"unknown letters after a format's kind",
       listed("", "F:Row:FileSys:FileRecord::Field01:SXYZ:"),
       "The format's letters are not those its kind takes: S takes case, punctuation and spacing "
       "(SAAA, SCAP), N a number form and a case (NIA), B a case (BA), G a mode and a case (GAA) "
       "(StringModifier).",
       "The format's letters are not those its kind takes: ... (StringModifier)"},
      {"a domain name typo in the OPEN, which stops the run before it starts",
       "{{OPEN C:People:FileSy:File:Filename=people.csv}}People\n",
       "kivo: message: " + templateName() + "The generation was not started. [OK]",
       "The generation was not started."},
      {"a REPEAT and its MASTER without their ENDs",
       open + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}" + display + "\nEnd\n",
       "The REPEAT has no END.", "The REPEAT has no END."},
      {"an ENDMAST missing",
       open + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}" + display + "\n{{ENDREP " +
           repeat + "}}End\n",
       "The MASTER END does not follow the END of its REPEAT.",
       "The MASTER END does not follow the END of its REPEAT."},
      {"an ENDLIM without its LIMIT",
       open + "Text{{ENDLIM S:Big:FileSys:File:People:FileSys:File::}}\nEnd\n",
       "An END of a LIMIT has no LIMIT.", "An END of a LIMIT has no LIMIT."},
      {"a pattern whose bracket is not closed",
       listed("=~A:FileSys:FileRecord::Field01:S[ab", name),
       "The pattern \"[ab\" cannot be used: the [ at character 1 opens a bracket class that no ] "
       "closes (write \\[ for the bracket itself).",
       "The pattern \"...\" cannot be used: the [ at character 3 opens a bracket class that no ] "
       "closes ..."},
      {"a setting nobody set", "{{OPEN C:People:FileSys:File:Filename=${NODATA}/people.csv}}x\n",
       "The setting NODATA is not set: set it in the environment or in the Settings section of "
       "kivo.ini.",
       "The setting DATA is not set: set it in the environment or in the Settings section of "
       "kivo.ini."},
      {"a DISPLAY without its format", listed("", "F:Row:FileSys:FileRecord::Field01"),
       "The DISPLAY of Field01 has no format: end its text with one, such as :SAAA: for the text "
       "as it stands.",
       "The DISPLAY of Field01 has no format: end its text with one, such as :SAAA: for the text "
       "as it stands."},
      {"a folder opened as a file", "{{OPEN C:People:FileSys:File:Filename=.}}People\n",
       folder_.path().string() + " is a folder, not a file.",
       "/home/ann/people.csv is a folder, not a file."},
      {"a file opened as a folder", "{{OPEN C:Notes:FileSys:Directory:Filename=people.csv}}x\n",
       (folder_.path() / "people.csv").string() + " is a file, not a folder.",
       "/home/ann/notes is a file, not a folder."},
      {"an empty domain name", "{{OPEN C:People::File:Filename=people.csv}}People\n",
       "The name of the domain is empty: write a domain's name there, such as FileSys (kivo schema "
       "lists the domains).",
       "The name of the domain is empty: write a domain's name there, such as FileSys (kivo schema "
       "lists the domains)."},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.mistake);
    // people.csv is written for every case, also for those that open something else, so the run
    // fails because of the mistake under test and not because the data are absent.
    const KivoRun generated = generate(test.spec, {{"people.csv", "#FIELD_DELIMITER ,\nAnn\n"}});
    EXPECT_EQ(generated.status, 1);
    // The message may stand anywhere in the output, since other lines can come before and after
    // it. These are EXPECTs, so one mistake with a changed message does not hide the results of
    // those after it.
    EXPECT_NE(generated.err.find(test.message), std::string::npos) << generated.err;
    // The quotation must begin a table cell or a line after a break within one, so a mention in
    // running text does not count. Only its start is fixed: the page may go on after the quoted
    // part.
    EXPECT_TRUE(page.find("<td>" + test.quoted) != std::string::npos ||
                page.find("<br>\n" + test.quoted) != std::string::npos)
        << test.quoted;
  }
}

// This test needs no template, so it uses the program's fixture directly and not GuideAnswers.
TEST_F(KivoProgramTest, HelpNamesTheGuideByAPathThatOpensFromAnyFolder) {
  const fs::path elsewhere = folder_.path() / "elsewhere";
  fs::create_directories(elsewhere);
  const KivoRun help = run({"--help"}, {}, elsewhere);
  ASSERT_EQ(help.status, 0);
  const std::string lead = "Writing a template: the guide ";
  const std::size_t at = help.out.find(lead);
  ASSERT_NE(at, std::string::npos) << help.out;
  const std::string rest = help.out.substr(at + lead.size());
  // The path is everything from the end of the lead to the end of that line. It is not trimmed, so
  // a blank or a full stop after it in the help would become part of the name and fail the checks
  // below.
  const fs::path guide = rest.substr(0, rest.find('\n'));
  // The check for an absolute path is needed beside the next one: a relative path would be looked
  // up from the test's own working folder and might exist there, though it would not open from
  // elsewhere.
  EXPECT_TRUE(guide.is_absolute()) << guide;
  EXPECT_TRUE(fs::is_regular_file(guide)) << guide;
  EXPECT_EQ(guide.filename(), "template-guide.html");
}

} // namespace
} // namespace kivo_test
