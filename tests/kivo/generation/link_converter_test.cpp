/*
 * Generates a report in place and changes the path prefixes in its OPEN and LINK comments through
 * KivoLinkConverter. Whole documents go through convert, which takes one prefix pair, or remap,
 * which reads the pairs from two files; convertLinks and convertConnectors are also called on
 * single texts. The results are read back from three places: the marker texts of the active
 * document, the returned status, and the output lines of the change log (texts that were refused)
 * and the link report (values changed or skipped).
 */
#include "kivo/generation/link_converter.h"

#include "kivo/command/connector.h"
#include "kivo/domain/object_image.h"
#include "kivo/generation/generation_services.h"
#include "kivo/generation/linked_report_fixture.h"
#include "kivo/word/services/comment_cache.h"
#include "kivo/word/services/marker_list.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kivo_test {
namespace {

using Lines = std::vector<std::string>;

class LinkConverter : public LinkedReportTest {
protected:
  // The report's marker texts as rendered(texts) shows them.
  std::string texts() const { return rendered(*activeModel(), true); }
  // The "~" stands where the test folder's path would be, matching what texts() shows, so expected
  // strings do not depend on where the test runs.
  std::string shortOpen(const std::string &folder) const {
    return "C:Dir:FileSys:Directory:Filename=^S~" + escaped("/" + folder);
  }
  // Every LINK region's END comment has the text of its START: the list loads paired.
  static bool linksPaired() {
    // The marker list is loaded from the cached comments, so they are cached again first;
    // otherwise the check could look at texts from before the conversion.
    cacheAllComments();
    KivoMarkerList markers;
    return markers.load(getCachedComments().get(), 1) == 1;
  }
  std::string write(const std::string &name, const std::string &text) const {
    return folder_.write(name, text).string();
  }
};

TEST_F(LinkConverter, OnePairRewritesTheOpenAndBothCommentsOfEachLink) {
  generateInPlace();
  // Renamed after generation, so the report's links point to a folder that no longer exists until
  // the conversion mends them.
  std::filesystem::rename(folderPath("data"), folderPath("moved"));
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  KivoHeadlessProgress progress;
  // The old prefix matches in any letter case; the rest of each value keeps its own.
  converter.convert(&progress, folderPath("DATA"), folderPath("moved"), 0, status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_FALSE(converter.hasChangeLog());
  // The fourth argument of convert was 0, so no link report is kept even though values changed;
  // the tests that pass 1 get one.
  EXPECT_FALSE(converter.hasLinkReport());
  // Only the OPEN, LINK and ENDLINK texts differ from the generated report. MASTER, DISPLAY and
  // REPEAT texts hold no path, and "alpha" and "beta" stay because converting does not regenerate
  // the content.
  EXPECT_EQ(texts(), "Files: [OPEN:" + shortOpen("moved") + "][MASTER:M" +
                         std::string(kFiles).substr(1) + "][LINK:" + shortLink("moved/a.txt") +
                         "]- [DISPLAY:" + kFileText + "]alpha[ENDDISP:" + kFileText +
                         "];[ENDLINK:" + shortLink("moved/a.txt") + "][LINK:" +
                         shortLink("moved/b.txt") + "]- [DISPLAY:" + kFileText +
                         "]beta[ENDDISP:" + kFileText + "];[ENDLINK:" + shortLink("moved/b.txt") +
                         "][REPEAT:" + kFiles + "]{- }[DISPLAY:" + kFileText + "]{x}[ENDDISP:" +
                         kFileText + "]{;}[ENDREP:" + kFiles + "][ENDMAST:M" +
                         std::string(kFiles).substr(1) + "] end.");
  // The converted values keep their type and lead to the moved files.
  KivoDomain domain;
  KivoClass fileClass;
  QX_TUnboundedSequence<KivoAttributeValue> values;
  KivoString identifier;
  parseObjectImage(link("moved/a.txt"), domain, fileClass, values, identifier, status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(values[0].getType(), FILENAME);
  // The first child of the whole document is the OPEN, so this decodes the command actually stored
  // there after the conversion.
  const Connector open(status, commandText(children(wholeDocument()).front()));
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(open.getArguments()[0].getValue().getValue().getType(), FILENAME);
  // The report checks clean against the moved data.
  regenerate();
  // This second generation has only the moved folder to read from, and the text of b.txt must
  // still be in the report afterwards.
  EXPECT_NE(texts().find("beta"), std::string::npos);
  // regenerate() is not given this progress object, so its last entry is still the one the
  // conversion made.
  EXPECT_EQ(progress.getReports().back().first.str(), loadString(kMsgConversionCompleted).str());
}

TEST_F(LinkConverter, ValuesThatDoNotBeginWithThePrefixStayAndAreReported) {
  generateInPlace();
  const std::string before = texts();
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  // The prefix stands inside the values, never at their start.
  converter.convert(nullptr, "/data", "/moved", 1, status);
  // A prefix that matches nothing is not an error: the status stays good and the outcome is told
  // only by the report.
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(texts(), before);
  ASSERT_TRUE(converter.hasLinkReport());
  const Lines report = outputLines(loadString(kMsgLinkReportTitle, folderPath("Plan.docx")).str());
  // After the title comes one line for each value, not for each comment: a LINK and its ENDLINK
  // share one line, giving one connector and two links.
  EXPECT_EQ(report, (Lines{loadString(kMsgLinkReportTitle, folderPath("Plan.docx")).str(),
                           "skipped- Connector filename " + folderPath("data"),
                           "skipped- Link filename " + folderPath("data/a.txt"),
                           "skipped- Link filename " + folderPath("data/b.txt")}));
}

TEST_F(LinkConverter, PrefixFilesGivePairsInTheirOrder) {
  generateInPlace();
  // Both pairs apply to every value: the first in the file wins. Blank lines at the end do not
  // count.
  const std::string oldFile = write("old.txt", folderPath() + "\n" + folderPath("data") + "  \n\n\n");
  // Lines pair up by position: the test folder goes with /first and its data folder with /second.
  // For data/a.txt both old prefixes match; the first pair gives /first/data/a.txt, while the
  // second would have given /second/a.txt.
  const std::string newFile = write("new.txt", "/first\n/second\n");
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  converter.remap(nullptr, oldFile, newFile, 1, status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  const std::string shown = texts();
  EXPECT_NE(shown.find("[LINK:FileSys:File:Filename=" + escaped("/first/data/a.txt") + "]"),
            std::string::npos)
      << shown;
  // A value already changed by the first pair is not changed again by the second, and no value
  // took the second pair instead.
  EXPECT_EQ(shown.find("second"), std::string::npos);
  EXPECT_TRUE(linksPaired());
  // Each conversion is in the link report.
  const Lines report = outputLines(loadString(kMsgLinkReportTitle, folderPath("Plan.docx")).str());
  // The title, the connector and two links.
  ASSERT_EQ(report.size(), 4U);
  EXPECT_EQ(report[1].rfind("changed+ Connector ( Name=Dir, Filename=/first/data", 0), 0U)
      << report[1];
  EXPECT_EQ(report[2], "changed+ Link ( Domain=FileSys, Class=File, /first/data/a.txt )");
}

TEST_F(LinkConverter, PrefixFilesThatCannotBeUsedConvertNothing) {
  generateInPlace();
  const std::string before = texts();
  const std::string good = write("good.txt", "/a\n/b\n");
  const std::string one = write("one.txt", "/c\n");
  const std::string relative = write("relative.txt", "/a\ndata\n");
  const std::string gap = write("gap.txt", "/a\n\n/b\n");
  const std::string missing = folderPath("missing.txt");
  struct Row {
    std::string oldFile, newFile;
    int code;
    std::string message;
  };
  // Three kinds of refusal: code 8 for a file that cannot be opened, on either side; 33 for a line
  // that is no absolute path; 32 when both files read well but hold different numbers of lines. In
  // gap.txt the blank line stands between two prefixes, so it is an invalid line with empty text,
  // unlike blank lines at the end.
  const Row rows[] = {
      {missing, good, 8, loadString(kMsgFileNotOpened, missing).str()},
      {good, missing, 8, loadString(kMsgFileNotOpened, missing).str()},
      {relative, good, 33,
       loadString(kMsgPrefixFileRejected, relative, loadString(kMsgPrefixLineInvalid, "data"))
           .str()},
      {good, gap, 33,
       loadString(kMsgPrefixFileRejected, gap, loadString(kMsgPrefixLineInvalid, "")).str()},
      {good, one, 32, loadString(kMsgPrefixCountsDiffer).str()},
  };
  for (const Row &row : rows) {
    KivoStatus status;
    KivoLinkConverter converter(currentGenDoc(status));
    converter.remap(nullptr, row.oldFile, row.newFile, 0, status);
    EXPECT_EQ(status.getCode(), row.code) << row.oldFile << " " << row.newFile;
    EXPECT_EQ(status.getMessage().str(), row.message);
    EXPECT_FALSE(converter.hasChangeLog());
  }
  // Compared once after all rows: a refusal in any of them must have come before the first change
  // to the document.
  EXPECT_EQ(texts(), before);
}

TEST_F(LinkConverter, PrefixListsAreReadAsWritten) {
  struct Row {
    std::string text;
    Lines lines;
  };
  // Spaces, tabs and carriage returns at the end of a line are cut, and blank lines at the end are
  // dropped. A file with nothing else in it reads as an empty list with a good status, not as a
  // failure.
  const Row rows[] = {
      {"/a\n/b", {"/a", "/b"}},
      {"/a \t\r\n/b\r\n", {"/a", "/b"}},
      {"/a\n/b\n  \n\n", {"/a", "/b"}},
      {"\n \n\n", {}},
      {"", {}},
  };
  for (const Row &row : rows) {
    KivoStatus status;
    const KivoPrefixList list = readPrefixList(write("list.txt", row.text), status);
    EXPECT_TRUE(status.isOk()) << row.text;
    Lines lines;
    for (const KivoString &line : list)
      lines.push_back(line.str());
    EXPECT_EQ(lines, row.lines) << row.text;
  }
}

TEST_F(LinkConverter, ALinkLongerThan255CharactersIsReportedNotCut) {
  generateInPlace();
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  const KivoPrefixList oldPrefixes{folderPath("data")};
  // Measures the link with the shortest replacement, "/", so that the padding can be worked out.
  // If base were 40, fits would get 215 letters and the link would be exactly 255 long; one more
  // letter makes 256.
  const int base = converter.convertLinks(link("data/a.txt"), oldPrefixes, {"/"}).length();
  // An empty result means the conversion was refused, and the length computed from it would be
  // meaningless.
  ASSERT_GT(base, 0);
  // Letters are written as they are, so each adds one character to the link.
  const std::string fits = "/" + std::string(static_cast<std::size_t>(255 - base), 'x');
  const KivoString written = converter.convertLinks(link("data/a.txt"), oldPrefixes, {fits});
  EXPECT_EQ(written.length(), 255);
  EXPECT_FALSE(converter.hasChangeLog());
  // One character over the limit gives an empty text and a change log line instead of a shortened
  // link, which would name another file.
  EXPECT_TRUE(converter.convertLinks(link("data/a.txt"), oldPrefixes, {fits + "x"}).isEmpty());
  ASSERT_TRUE(converter.hasChangeLog());
  const Lines log = outputLines(loadString(kMsgLinkChangeLogTitle, folderPath("Plan.docx")).str());
  ASSERT_EQ(log.size(), 2U);
  EXPECT_NE(log[1].find(loadString(kMsgLinkTooLong).str()), std::string::npos) << log[1];
}

TEST_F(LinkConverter, TextsThatCannotBeConvertedAreLogged) {
  generateInPlace();
  KivoStatus status;
  KivoLinkConverter converter(currentGenDoc(status));
  const KivoPrefixList from{"/"};
  const KivoPrefixList to{"/x"};
  // Three ways to fail: a domain that is not known, a link without arguments, and a command that
  // does not decode. All return an empty text, but only the first two add a line to the log, in
  // the order of the calls.
  EXPECT_TRUE(converter.convertLinks("Nowhere:File:Filename=a", from, to).isEmpty());
  EXPECT_TRUE(converter.convertLinks("FileSys:File:", from, to).isEmpty());
  EXPECT_TRUE(converter.convertConnectors("C:broken", from, to).isEmpty());
  const Lines log = outputLines(loadString(kMsgLinkChangeLogTitle, folderPath("Plan.docx")).str());
  ASSERT_EQ(log.size(), 3U) << "an OPEN that does not decode is left without a line";
  EXPECT_NE(log[1].find(loadString(kMsgLinkNotImage).str()), std::string::npos) << log[1];
  EXPECT_NE(log[2].find(loadString(kMsgLinkWithoutArguments).str()), std::string::npos) << log[2];
}

// Cancelled at every poll in turn: what was converted stays converted, and every LINK region's
// two comments still agree.
TEST_F(LinkConverter, ACancelHalfWayLeavesTheDocumentConsistent) {
  generateInPlace();
  KivoStatus status;
  // The document is shared by all rounds, so each starts from what the cancelled one before it
  // left. A value converted in round 1 begins with "/p1" and no longer with the test folder, so
  // later rounds skip it and go on to the rest.
  for (int poll = 1; poll <= 6; ++poll) {
    KivoLinkConverter converter(currentGenDoc(status));
    KivoHeadlessProgress progress(poll);
    converter.convert(&progress, folderPath(), "/p" + std::to_string(poll) + folderPath(), 0,
                      status);
    // Also shows that a run polls often enough to reach the given number; a conversion that
    // finished earlier would not count as cancelled.
    EXPECT_TRUE(converter.wasCancelled()) << poll;
    EXPECT_TRUE(linksPaired()) << poll;
  }
  const std::string shown = texts();
  EXPECT_NE(shown.find(escaped("/p")), std::string::npos) << "a later run converted something";
}

} // namespace
} // namespace kivo_test
