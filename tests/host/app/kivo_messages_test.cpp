// What kivo tells a person who made a mistake in a template or a run: each message names the
// thing that is wrong, where it is, and the fix where there is one. Most templates are the
// sample template over people.csv with one command changed.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include "host/com/bstr.h"
#include "host/word/docx/docx_document.h"
#include "host/word/interfaces/error_bookmarks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using host::com::utf16FromUtf8;
using host::com::utf8FromUtf16;
using testing::HasSubstr;

class PeopleMessages : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    template_ = folder_.path() / "people.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/csv-report/people.docx", template_);
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/csv-report/people.csv",
                  folder_.path() / "people.csv");
  }

  void editTemplate(const std::function<void(host::word::Document &)> &edit) {
    auto opened = host::word::docx::openDocx(template_);
    edit(*opened.document);
    host::word::docx::saveDocx(*opened.document, opened.package, template_);
  }

  // Every comment whose text is `from` gets the text `to` (a command and its END alike).
  void replaceCommand(const std::string &from, const std::string &to) {
    editTemplate([&](host::word::Document &document) {
      for (std::size_t i = 1; i <= document.commentCount(); ++i) {
        const host::word::Comment &comment = document.commentByIndex(i);
        if (utf8FromUtf16(document.commentText(comment)) == from)
          document.setCommentText(comment, utf16FromUtf8(to));
      }
    });
  }

  KivoRun generate() { return run({"generate", template_.string()}); }

  // The lines of kivo.log that report a message ("*** ...").
  std::vector<std::string> loggedMessages() const {
    std::vector<std::string> lines;
    for (const std::string &line : logLines())
      if (line.rfind("*** ", 0) == 0)
        lines.push_back(line);
    return lines;
  }

  fs::path template_;
  const fs::path report_ = folder_.path() / "peopleRpt.docx";
};

constexpr char kOpen[] = "C:People:FileSys:File:Filename=people.csv";
constexpr char kLimit[] =
    "S:Local:FileSys:FileRecord:Person:FileSys:FileRecord::==A:FileSys:FileRecord::Field03:SLeeds";
constexpr char kName[] = "F:Person:FileSys:FileRecord::Field02:SAAA:";

// A command that cannot be evaluated says why, in the person's words rather than the program's,
// and where.
TEST_F(PeopleMessages, ACommandThatCannotBeEvaluatedSaysWhyAndWhere) {
  const std::string limit = kLimit;
  const std::string openPlace = " (people.docx, paragraph 2: \"people.csv, by name:\")";
  struct Case {
    std::string from, to;
    std::string told;
  };
  const std::vector<Case> cases = {
      {kLimit, limit.substr(0, limit.size() - 6) + "N30",
       "kivo: " + runOf(template_) +
           "no report was written: Kivo: The LIMIT condition cannot be evaluated: The condition "
           "compares a text with a number: write the constant as the attribute's kind, S30 for a "
           "text, N30 for a number. (people.docx, paragraph 3: \", one of ours.\")"},
      {kOpen, "C:People:FileSys:File:Filename=${NOPE}/people.csv",
       "kivo: " + runOf(template_) +
           "no report was written: Kivo: The OPEN command cannot be evaluated: The setting NOPE "
           "is not set: set it in the environment or in the Settings section of kivo.ini." +
           openPlace},
      {kName, "F:Person:FileSys:FileRecord::Field02",
       "kivo: " + runOf(template_) +
           "the report has errors: Kivo: The DISPLAY command cannot be read. "
           "[F:Person:FileSys:FileRecord::Field02]: The DISPLAY of Field02 has no format: end its "
           "text with one, such as :SAAA: for the text as it stands. (people.docx, paragraph 3: "
           "\"NAME, JOB in CITY, one of...\")"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.to);
    replaceCommand(c.from, c.to);
    const KivoRun result = generate();
    replaceCommand(c.to, c.from);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr(c.told));
  }
}

// The targets of the log's lines, "address#subAddress" each.
std::vector<std::string> logLinks(const fs::path &log) {
  const auto opened = host::word::docx::openDocx(log);
  std::vector<std::string> links;
  for (const auto *field : opened.document->hyperlinks()) {
    const auto target = host::word::Document::hyperlinkTarget(opened.document->fieldCode(*field));
    links.push_back(utf8FromUtf16(target.address) + "#" + utf8FromUtf16(target.subAddress));
  }
  return links;
}

// A template's error bookmarks are not saved with it: a log line about a place the run copied
// into the report links to the report, which holds the bookmark at the copy of the place.
TEST_F(PeopleMessages, ALogLineLinksToTheCopyOfThePlaceInTheReport) {
  replaceCommand(kName, "F:Person:FileSys:FileRecord::Field02");
  EXPECT_EQ(generate().status, 1);
  const auto links = logLinks(folder_.path() / "peopleRptLog.docx");
  ASSERT_FALSE(links.empty());
  const std::string target = links.front();
  EXPECT_THAT(links, testing::Each(target));
  ASSERT_EQ(target.rfind(report_.string() + "#KivoError", 0), 0u) << target;
  const auto report = host::word::docx::openDocx(report_);
  const auto *bookmark =
      report.document->bookmark(utf16FromUtf8(target.substr(target.find('#') + 1)));
  ASSERT_NE(bookmark, nullptr);
  const auto paragraph =
      report.document->paragraphBounds(report.document->bookmarkRange(*bookmark).start);
  // The first person's line, after the mark of its link to the person.
  EXPECT_EQ(utf8FromUtf16(report.document->rawText(paragraph)),
            "\x05, engineer in LEEDS, one of ours.\r");
  // The saved log still says, in each link's screen tip, that the mistake is the template's.
  const auto log = host::word::docx::openDocx(folder_.path() / "peopleRptLog.docx");
  for (const auto *field : log.document->hyperlinks())
    EXPECT_EQ(utf8FromUtf16(
                  host::word::Document::hyperlinkTarget(log.document->fieldCode(*field)).screenTip),
              host::word::kTemplatePlaceTip);
}

// Without a report, the line links to the template, where the error is.
TEST_F(KivoProgramTest, ALogLineOfARunWithoutAReportLinksToTheTemplate) {
  const fs::path broken = copyFixture("broken_command.docx");
  EXPECT_EQ(run({"generate", broken.string()}).status, 1);
  const auto links = logLinks(folder_.path() / "broken_commandLog.docx");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links.front().rfind(broken.string() + "#KivoError", 0), 0u) << links.front();
}

// An OPEN naming a class its domain does not have is refused before the run starts; the box and
// kivo.log both name the class and the OPEN's place.
TEST_F(PeopleMessages, AnOpenOfAnUnknownClassNamesItAndItsPlace) {
  replaceCommand(kOpen, "C:People:FileSys:Files:Filename=people.csv");
  const KivoRun result = generate();
  const std::string told = "The OPEN command cannot be evaluated: The class Files does not exist "
                           "in the domain FileSys. Did you mean File? kivo schema FileSys lists "
                           "its classes. (people.docx, paragraph 2: \"people.csv, by name:\")";
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("kivo: message: " + runOf(template_) + told + " [OK]\n"));
  EXPECT_THAT(loggedMessages(), testing::Contains("*** " + told));
  EXPECT_FALSE(fs::exists(report_));
}

// A comment whose initials are a command's keyword and whose text is no command stays an ordinary
// comment; the run goes on as before and warns of it, naming its place.
TEST_F(PeopleMessages, ACommentWithAKeywordButNoCommandIsWarnedOfWithItsPlace) {
  editTemplate([](host::word::Document &document) {
    const host::word::Position end = document.length() - 1;
    document.insertText(end, u" Remember");
    document.addComment({end + 1, end + 9}, u"this is not a command", u"DISPLAY");
  });
  const KivoRun result = generate();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("  " + runOf(template_) +
                                    "*** Warning: The comment with the initials DISPLAY holds no "
                                    "command, so it stays an ordinary comment: write the command "
                                    "in its text, or give it other initials. (people.docx, "
                                    "paragraph 4: \"End of the list. Remember\")\n"));
  EXPECT_TRUE(fs::exists(report_));
}

// Declining to replace the report keeps it and says so, at no place of the template.
TEST_F(PeopleMessages, DecliningToReplaceTheReportSaysSo) {
  ASSERT_EQ(generate().status, 0);
  const std::string before = readFile(report_);
  const KivoRun declined = run({"generate", template_.string(), "--answer", "40156=No"});
  EXPECT_EQ(declined.status, 1);
  const std::string kept = report_.string() + " is kept as it was, as the answer was not to "
                                              "replace it: no report was written.";
  EXPECT_THAT(declined.err, HasSubstr("kivo: " + runOf(template_) +
                                      "no report was written: Kivo: " + kept + " (the log is "));
  EXPECT_EQ(readFile(report_), before);
}

// A report another word processor has open (its lock file beside it) is not replaced unless the
// person says so: the question names the lock, and its default keeps the report.
TEST_F(PeopleMessages, AReportOpenInAnotherProgramIsReplacedOnlyWhenThePersonSaysSo) {
  ASSERT_EQ(generate().status, 0);
  const fs::path lock = folder_.path() / ".~lock.peopleRpt.docx#";
  std::ofstream(lock) << ",someone,host,01.01.2026 10:00,file:///home/someone/.config;\n";
  const std::string before = readFile(report_);
  const std::string question = "kivo: message: " + runOf(template_) + "The document " +
                               report_.string() + " is open in another program: its lock file " +
                               lock.string() +
                               " is beside it. Close it there first, or delete a lock that a "
                               "program which ended left. Replace it all the same? (--answer "
                               "52150=Yes) ";
  const KivoRun kept = generate();
  EXPECT_EQ(kept.status, 1);
  EXPECT_THAT(kept.err, HasSubstr(question + "[No]\n"));
  EXPECT_EQ(readFile(report_), before);
  const KivoRun replaced = run({"generate", template_.string(), "--answer", "52150=Yes"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_THAT(replaced.err, HasSubstr(question + "[Yes]\n"));
}

// Templates of a few paragraphs over a two-record people.csv, written in the test.
class TemplateMessages : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    std::ofstream(folder_.path() / "people.csv") << "#FIELD_DELIMITER ,\nAnn,Cook\nBob,Baker\n";
  }

  KivoRun generate(const std::string &text) {
    writeTemplate(folder_.path() / "guide.docx", text);
    return run({"generate", (folder_.path() / "guide.docx").string()});
  }

  std::string logDocumentText() {
    const KivoRun text = run({"open", (folder_.path() / "guideLog.docx").string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  bool logged(const std::string &line) const {
    const std::vector<std::string> lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  static constexpr char kRepeat[] = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:";
  const std::string master_ = "M" + std::string(kRepeat).substr(1);
  const std::string name_ = "F:Row:FileSys:FileRecord::Field01:SAAA:";
  const std::string open_ = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";
};

// A command out of place names the comment to mend: the start whose region an outer END cut
// short, or the END that ends no region open there; kivo.log says it too.
TEST_F(TemplateMessages, ACommandOutOfPlaceNamesTheCommentToMend) {
  const std::string repeat = kRepeat;
  const std::string display = "{{DISPLAY " + name_ + "}}NAME";
  const std::string endDisplay = "{{ENDDISP " + name_ + "}}";
  struct Case {
    const char *mistake;
    std::string text;
    std::string place;
  };
  const Case cases[] = {
      {"a DISPLAY without its END inside a REPEAT",
       open_ + "{{MASTER " + master_ + "}}Staff\n{{REPEAT " + repeat + "}}" + display +
           " listed\n{{ENDREP " + repeat + "}}after\n{{ENDMAST " + master_ + "}}End\n",
       "paragraph 3: \"NAME listed\""},
      {"a REPEAT without its END inside a MASTER",
       open_ + "{{MASTER " + master_ + "}}Staff\n{{REPEAT " + repeat + "}}" + display + endDisplay +
           "\nafter\n{{ENDMAST " + master_ + "}}End\n",
       "paragraph 3: \"NAME\""},
      {"an ENDREP that ends no region", open_ + "Staff\n{{ENDREP " + repeat + "}}after\nEnd\n",
       "paragraph 3: \"after\""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.text);
    const std::string told = "This command is not expected here. (guide.docx, " + c.place + ")";
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("kivo: " + runOf(folder_.path() / "guide.docx") +
                                      "no report was written: Kivo: " + told + " (the log"));
    EXPECT_TRUE(logged("*** " + told)) << told;
  }
}

// An OPEN that fails tells its own reason; the commands over its name (a REPEAT, a DISPLAY, a
// LIMIT) add no line of their own.
TEST_F(TemplateMessages, ACommandOverAFailedOpenAddsNoLine) {
  const std::string repeat = kRepeat;
  const std::string display = "F:People:FileSys:File::SimpleName:SAAA:";
  const std::string limit = "S:Big:FileSys:File:People:FileSys:File::==A:FileSys:File::SimpleName:"
                            "Smissing.csv";
  const std::string open = "{{OPEN C:People:FileSys:File:Filename=missing.csv}}People\n";
  struct Case {
    const char *over;
    std::string text;
  };
  const Case cases[] = {
      {"a REPEAT", open + "{{MASTER " + master_ + "}}Staff\n{{REPEAT " + repeat + "}}{{DISPLAY " +
                       name_ + "}}NAME{{ENDDISP " + name_ + "}}\n{{ENDREP " + repeat +
                       "}}after\n{{ENDMAST " + master_ + "}}End\n"},
      {"a DISPLAY", open + "{{DISPLAY " + display + "}}FILE{{ENDDISP " + display + "}}\nEnd\n"},
      {"a LIMIT", open + "{{LIMIT " + limit + "}}Found\n{{ENDLIM " + limit + "}}End\n"},
  };
  const std::string missing = (folder_.path() / "missing.csv").string();
  const std::string toldFirst =
      "Kivo: The OPEN command cannot be evaluated: The file missing.csv was not found at " +
      missing +
      "; a relative name starts at the template's folder. (guide.docx, paragraph 1: "
      "\"People\")";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.over);
    fs::remove(folder_.path() / "guideRpt.docx");
    const KivoRun result = generate(c.text);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr(": " + toldFirst + " (the log is "));
    const fs::path log =
        folder_.path() /
        (fs::exists(folder_.path() / "guideRptLog.docx") ? "guideRptLog.docx" : "guideLog.docx");
    const KivoRun text = run({"open", log.string(), "--text"});
    fs::remove(log);
    // The report's own pass tells again that the OPEN bound nothing there; no other command
    // has a line.
    std::istringstream lines(text.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Messages of the generation of " + (folder_.path() / "guide.docx").string());
    std::vector<std::string> told;
    while (std::getline(lines, line))
      if (!line.empty())
        told.push_back(line);
    EXPECT_THAT(told, testing::Contains(toldFirst));
    EXPECT_THAT(told, testing::Each(testing::StartsWith("Kivo: The OPEN command ")));
  }
}

// A command over a name that neither an OPEN before it nor a REPEAT around it has (a slip of the
// pen) names it, at the command's own place, with the fix.
TEST_F(TemplateMessages, ACommandOverANameNoOpenHasNamesItAndTheFix) {
  const std::string repeat = "R:Row:FileSys:FileRecord:Peple:FileSys:File:N=Records:";
  const std::string master = "M" + repeat.substr(1);
  const KivoRun result =
      generate(open_ + "{{MASTER " + master + "}}Staff\n{{REPEAT " + repeat + "}}{{DISPLAY " +
               name_ + "}}NAME{{ENDDISP " + name_ + "}}\n{{ENDREP " + repeat +
               "}}after\n{{ENDMAST " + master + "}}End\n");
  const std::string told =
      "Kivo: The REPEAT over the Records of Peple cannot be evaluated: No OPEN command before "
      "this one, and "
      "no REPEAT around it, has the name Peple: write one of their names in this command's text "
      "(an OPEN's name follows its C:, as People in C:People:FileSys:File:), or add an OPEN of "
      "that name. (guide.docx, paragraph 3: \"NAME\")";
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("kivo: " + runOf(folder_.path() / "guide.docx") +
                                    "no report was written: " + told + " (the log is "));
  EXPECT_EQ(logDocumentText(), "Messages of the generation of " +
                                   (folder_.path() / "guide.docx").string() + "\n\n" + told +
                                   "\n\n");
}

// A name left empty or mistyped, or a command's text cut short, is told as such with what to
// write.
TEST_F(TemplateMessages, AnEmptyNameOrACutShortTextSaysWhatToWrite) {
  struct Case {
    const char *open;
    std::string reason;
  };
  const Case cases[] = {
      {"C:People::File:Filename=people.csv",
       "The name of the domain is empty: write a domain's name there, such as FileSys (kivo "
       "schema lists the domains)."},
      {"C:People:FileSys::Filename=people.csv",
       "The name of the class is empty: write the name of one of its domain's classes there "
       "(kivo schema DOMAIN lists them)."},
      {"C:People:FileSys:File:=people.csv",
       "The name of an argument is empty: write the name of one of its class's attributes before "
       "its =, such as Filename=people.csv (kivo schema DOMAIN CLASS lists them)."},
      {"C:People:FileSys:File:Filenam=people.csv",
       "The class File has no argument named \"Filenam\". Did you mean Filename? kivo schema "
       "FileSys File lists its constructor arguments."},
      {"C:People:FileSys",
       "The command's text is cut short: it starts with its letter, its name, its domain and its "
       "class, each followed by a colon, as in C:People:FileSys:File:."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.open);
    const KivoRun result = generate("{{OPEN " + std::string(c.open) + "}}People\nEnd\n");
    const std::string told = "The OPEN command cannot be evaluated: " + c.reason +
                             " (guide.docx, paragraph 1: \"People\")";
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("kivo: message: " + runOf(folder_.path() / "guide.docx") +
                                      told + " [OK]\n"));
    EXPECT_TRUE(logged("*** " + told)) << told;
  }
}

// A comment whose initials are a keyword in small letters is no command: the run says so at that
// comment, naming the keyword, instead of only failing at the END that then has no start.
TEST_F(TemplateMessages, InitialsInAnotherCaseAreToldAtTheirComment) {
  const std::string repeat = kRepeat;
  const KivoRun result =
      generate(open_ + "{{MASTER " + master_ + "}}Staff\n{{repeat " + repeat + "}}{{DISPLAY " +
               name_ + "}}NAME{{ENDDISP " + name_ + "}}\n{{ENDREP " + repeat +
               "}}after\n{{ENDMAST " + master_ + "}}End\n");
  EXPECT_TRUE(logged("*** Warning: The comment with the initials repeat is not read as a "
                     "command: a command's initials are its keyword in capitals, REPEAT; write "
                     "them so. (guide.docx, paragraph 3: \"NAME\")"))
      << testing::PrintToString(logLines());
}

// Runs side by side in a batch are told apart: a document that is no template is named.
TEST_F(TemplateMessages, ADocumentWithoutCommandsIsNamed) {
  const fs::path plain = folder_.path() / "plain.docx";
  writeTemplate(plain, "Only words.\n");
  const KivoRun result = run({"generate", plain.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("kivo: message: " + runOf(plain) + "The document " +
                                    plain.string() + " holds no commands to generate. [OK]\n"));
}

// A failing run ends by pointing at the page that says what its messages mean; --help and the
// guide lead there too.
TEST_F(TemplateMessages, AFailingRunEndsPointingAtTroubleshooting) {
  const KivoRun failed = generate("{{OPEN C:People:FileSy:File:Filename=people.csv}}People\n");
  EXPECT_EQ(failed.status, 1);
  const fs::path page = failed.helpPointer;
  EXPECT_TRUE(page.is_absolute()) << failed.err;
  EXPECT_TRUE(fs::is_regular_file(page)) << page;
  EXPECT_EQ(page.filename(), "troubleshooting.html");
  const KivoRun written = generate(open_ + "People\n");
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.helpPointer, "");
  const KivoRun help = run({"--help"});
  EXPECT_THAT(help.out, HasSubstr("What a message means and what to do: " + page.string() + "\n"));
  EXPECT_THAT(readFile(page.parent_path() / "template-guide.html"),
              HasSubstr("<a href=\"troubleshooting.html\">"));
  EXPECT_THAT(readFile(std::string(KIVO_SOURCE_DIR) + "/README.md"),
              HasSubstr("troubleshooting.html"));
}

// The folders that a test opened for others to pass through, closed again however it ends.
class OpenedFolders {
public:
  OpenedFolders() = default;
  OpenedFolders(const OpenedFolders &) = delete;
  OpenedFolders &operator=(const OpenedFolders &) = delete;
  ~OpenedFolders() {
    for (const fs::path &folder : opened_) {
      std::error_code ignored;
      fs::permissions(folder, fs::perms::others_exec, fs::perm_options::remove, ignored);
    }
  }

  // Lets others pass through every folder above `below`.
  void openAbove(const fs::path &below) {
    for (fs::path folder = below.parent_path(); folder != folder.root_path();
         folder = folder.parent_path()) {
      if ((fs::status(folder).permissions() & fs::perms::others_exec) == fs::perms::none) {
        fs::permissions(folder, fs::perms::others_exec, fs::perm_options::add);
        opened_.push_back(folder);
      }
    }
  }

private:
  std::vector<fs::path> opened_;
};

// The build tree's program and libraries under `folder`, as bin/ and lib/ lie in the tree, so
// that a user who cannot enter the folders above the tree still runs it: linked where the file
// system allows, copied otherwise.
fs::path placeProgramIn(const fs::path &folder) {
  const auto place = [](const fs::path &from, const fs::path &to) {
    std::error_code error;
    fs::create_hard_link(from, to, error);
    if (error)
      fs::copy_file(from, to);
  };
  fs::create_directories(folder / "bin");
  fs::create_directories(folder / "lib");
  place(std::string(KIVO_BINARY_DIR) + "/bin/kivo", folder / "bin" / "kivo");
  for (const fs::directory_entry &library :
       fs::directory_iterator(std::string(KIVO_BINARY_DIR) + "/lib"))
    if (library.is_regular_file())
      place(library.path(), folder / "lib" / library.path().filename());
  return folder / "bin" / "kivo";
}

// A report that cannot be written beside its template tells why, and only that: no box of an
// unexpected failure comes first.
TEST_F(PeopleMessages, AReportThatCannotBeWrittenTellsOnlyWhy) {
  const fs::path locked = folder_.path() / "locked";
  fs::create_directories(locked);
  fs::rename(template_, locked / "people.docx");
  fs::rename(folder_.path() / "people.csv", locked / "people.csv");
  // A folder refuses no file to the superuser: then the run goes as a user without rights, who
  // may pass through the folders above the test's own while it runs, and runs a copy of the
  // program there, since the build tree may lie in a folder only its owner enters.
  OpenedFolders opened;
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0)
      GTEST_SKIP() << "a folder refuses no file to the superuser, and setpriv is missing";
    launcher_ = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    ASSERT_EQ(::chown(folder_.path().c_str(), 65534, 65534), 0);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder_.path()))
      ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0) << entry.path();
    // Placed after the files were given away: a link shares its owner with the build tree's file.
    program_ = placeProgramIn(folder_.path());
    const char *libraries = std::getenv("LD_LIBRARY_PATH");
    settings_["LD_LIBRARY_PATH"] =
        (folder_.path() / "lib").string() + (libraries ? std::string(":") + libraries : "");
    opened.openAbove(folder_.path());
  }
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const KivoRun result = run({"generate", (locked / "people.docx").string()});
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "kivo: " + runOf(locked / "people.docx") +
                "the report could not be saved: " + (locked / "peopleRpt.docx").string() +
                ": cannot write beside the file (Permission denied); the folder " +
                locked.string() +
                " cannot be written: get write access to it, or copy the template into a folder "
                "of your own and generate it there\n");
  EXPECT_FALSE(fs::exists(locked / "peopleRpt.docx"));
}

// A report's name whose file cannot be examined (here a link that leads round to itself) is told
// as such, and the run fails with that reason alone: nobody was asked, so nobody declined.
TEST_F(PeopleMessages, AReportWhoseFileCannotBeExaminedIsToldOnlySo) {
  fs::create_symlink(report_.filename(), report_);
  const KivoRun result = generate();
  const std::string told =
      "The file " + report_.string() + " cannot be examined, so the document was not saved.";
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("kivo: message: " + runOf(template_) + told + " [OK]\n"));
  EXPECT_THAT(result.err, HasSubstr("kivo: " + runOf(template_) +
                                    "no report was written: Kivo: " + told + " (the log is "));
  EXPECT_THAT(result.err, testing::Not(HasSubstr("answer")));
  EXPECT_TRUE(fs::is_symlink(report_));
}

// A dialog that nobody was there to see is told as a box is, and the command fails.
TEST_F(KivoMenuTest, ADialogNobodySawIsToldAndTheCommandFails) {
  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  const KivoRun result = run({"menu", "3", templatePath.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "kivo: dialog: Kivo Generator [Cancel]: nobody was there to answer it; run kivo "
            "at a terminal or answer it with --script FILE\n");
  EXPECT_FALSE(fs::exists(folder_.path() / "projectsPrev.docx"));
}

// A document generated in place (Generate, then OK) holds regions of its own: a separate report
// of it is refused, and why is told whether or not the person looks at the log. A separate
// report is not generated again; its template is.
TEST_F(KivoMenuTest, ASeparateReportOfADocumentGeneratedInPlaceIsRefusedWithTheReason) {
  const fs::path data = folder_.path() / "data";
  const fs::path ok = folder_.write("ok.txt", "click 1\n");
  const std::string refused =
      "A generated region stands in the template; regenerate the report in place instead.";
  EXPECT_NE(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html")
                .find("<td>" + refused),
            std::string::npos);
  const struct {
    const char *name;
    int inPlaceRuns;
    // Between the runs in place plan.txt goes: its region is kept hidden.
    bool changeBetween;
  } cases[] = {{"once", 1, false}, {"twice", 2, false}, {"gone", 2, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    fs::copy(std::string(KIVO_SOURCE_DIR) + "/examples/data", data, fs::copy_options::recursive);
    const std::map<std::string, std::string> settings{{"KIVO_EXAMPLES", data.string()}};
    const fs::path document = folder_.path() / (std::string(c.name) + ".docx");
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", document);
    for (int pass = 0; pass < c.inPlaceRuns; ++pass) {
      if (pass == 1 && c.changeBetween)
        fs::remove(data / "projects/plan.txt");
      const KivoRun inPlace =
          run({"menu", "3", document.string(), "--script", ok.string(), "--answer", "40156=Yes"},
              settings);
      ASSERT_EQ(inPlace.status, 0) << inPlace.err;
    }
    const std::string before = readFile(document);
    const std::string place = " (" + document.filename().string() + ", paragraph 3: ";
    const fs::path log = folder_.path() / (std::string(c.name) + "Log.docx");
    // The log, shown by default, says why; declined, kivo.log says it.
    const KivoRun shown = run({"generate", document.string()}, settings);
    EXPECT_EQ(shown.status, 1);
    EXPECT_THAT(shown.err, HasSubstr("kivo: " + runOf(document) +
                                     "no report was written: Kivo: " + refused + place));
    EXPECT_TRUE(fs::exists(log));
    fs::remove(log);
    const KivoRun declined = run({"generate", document.string(), "--answer", "40001=No"}, settings);
    EXPECT_EQ(declined.status, 1);
    EXPECT_THAT(declined.err, HasSubstr("  " + runOf(document) + "*** " + refused + place));
    EXPECT_FALSE(fs::exists(log));
    EXPECT_FALSE(fs::exists(folder_.path() / (std::string(c.name) + "Rpt.docx")));
    EXPECT_EQ(readFile(document), before);
  }

  const fs::path templatePath = folder_.path() / "projects.docx";
  fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx", templatePath);
  ASSERT_EQ(run({"generate", templatePath.string()}).status, 0);
  const fs::path report = folder_.path() / "projectsRpt.docx";
  const std::string written = readFile(report);
  const std::string told = "kivo: message: The document " + report.string() +
                           " is a generated report; generate its template instead. [OK]\n";
  const KivoRun inPlace = run({"menu", "3", report.string(), "--script",
                               folder_.write("refused.txt", "click 1\nanswer OK\n").string()});
  EXPECT_EQ(inPlace.err, told);
  const KivoRun separate = run({"generate", report.string()});
  EXPECT_EQ(separate.status, 1);
  EXPECT_THAT(separate.err, HasSubstr("kivo: message: " + runOf(report) + told.substr(15) +
                                      "kivo: " + runOf(report) + "no report was written: "));
  EXPECT_EQ(readFile(report), written);
  EXPECT_FALSE(fs::exists(folder_.path() / "projectsRptPrev.docx"));
}

} // namespace
} // namespace kivo_test
