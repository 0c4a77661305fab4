// A newcomer's mistakes that used to be told in the program's own words, or not at all: each is
// told at its place, in the person's words, with what to write. The templates are the guide's
// records of people.csv with one thing done wrong.
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "support/test_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class MistakesTold : public KivoProgramTest {
protected:
  KivoRun generate(const std::string &spec, const std::string &people = kPeople,
                   const std::vector<std::pair<std::string, std::string>> &files = {}) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << people;
    for (const auto &[name, content] : files)
      std::ofstream(folder_.path() / name, std::ios::binary) << content;
    writeTemplate(folder_.path() / "guide.docx", spec);
    fs::remove(folder_.path() / "guideRpt.docx");
    fs::remove(user_ / "logs/kivo.log");
    return run({"generate", (folder_.path() / "guide.docx").string()});
  }

  std::string reportText() {
    const KivoRun text = run({"open", (folder_.path() / "guideRpt.docx").string(), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // The standard error of a run that wrote no report for the message at the place.
  std::string notWritten(const std::string &message, const std::string &place) const {
    const std::string named = (folder_.path() / "guide.docx").string() + ": ";
    return "kivo: message: " + named + "The run wrote messages to its log. Show the log? [Yes]\n" +
           "kivo: " + named + "no report was written: Kivo: " + message + " (guide.docx, " + place +
           ") (the log is " + (folder_.path() / "guideLog.docx").string() + ")\n";
  }

  // The standard error of a run that wrote its report with the log line, its place included.
  std::string withErrors(const std::string &line) const {
    const std::string named = (folder_.path() / "guide.docx").string() + ": ";
    return "kivo: message: " + named + "The run wrote messages to its log. Show the log? [Yes]\n" +
           "kivo: " + named + "the report has errors: Kivo: " + line + " (the log is " +
           (folder_.path() / "guideRptLog.docx").string() + ")\n";
  }

  static constexpr char kPeople[] =
      "#FIELD_DELIMITER ,\nP1,Ann,Leeds,9\nP2,Bob,York,10\nP3,Cid,Hull,8\n";
  static constexpr char kOpen[] = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";
  static constexpr char kName[] = "F:Row:FileSys:FileRecord::Field02:SAAA:";

  // The records, each a paragraph of its name, in the REPEAT's order (its text after the path's
  // colon); a LIMIT of the text `limit`, when given, stands around the name.
  static std::string records(const std::string &order, const std::string &limit = "") {
    const std::string repeat = "R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:" + order;
    const std::string master = "M" + repeat.substr(1);
    const std::string name = std::string("{{DISPLAY ") + kName + "}}NAME{{ENDDISP " + kName + "}}";
    return std::string(kOpen) + "{{MASTER " + master + "}}{{REPEAT " + repeat + "}}" +
           (limit.empty() ? name : "{{LIMIT " + limit + "}}" + name + "{{ENDLIM " + limit + "}}") +
           "\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n";
  }
};

// A condition written wrong is told as what is wrong and how it is written, the decoder's own
// text at the end; a typo in an attribute's name as a DISPLAY tells it.
TEST_F(MistakesTold, AConditionWrittenWrongSaysHowItIsWritten) {
  const std::string limitHead = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::";
  struct Case {
    const char *mistake;
    std::string condition;
    std::string reason;
  };
  const Case cases[] = {
      {"an attribute typo", "==A:FileSys:FileRecord::Feild03:SLeeds",
       "The class has no attribute named Feild03. Did you mean Field03, Field01 or Field02? kivo "
       "schema FileSys FileRecord lists its attributes and relationships (AttributePrimary: "
       "Feild03)."},
      {"a condition not in prefix form", "Field03=Leeds",
       "The condition is not in prefix form: its operator comes first, then its two operands, "
       "each with its kind (==A:FileSys:FileRecord::Field03:SLeeds). Most often a colon too few "
       "or too many moved another field there: count the colons."},
      {"an I's items without their S", "IA:FileSys:FileRecord::Field03:Leeds,York",
       "An operand does not start with its kind: a text is S and the text (SLeeds), a number N "
       "and the number, true and false T and F, an attribute A and its class and name "
       "(A:FileSys:FileRecord::Field03); an I's items too: SLeeds,SYork (GeneralPrimary)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(records("", limitHead + c.condition));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, notWritten(c.reason, "paragraph 2: \"NAME\""));
  }
}

// A sort key with a colon too many before it (the guide's key, whose flags are empty, copied with
// flags put after its colon) is the key's mistake, as one a colon short is, not an unknown domain.
TEST_F(MistakesTold, ASortKeyWithAColonTooManyIsToldAsTheKeysMistake) {
  const std::string told = "A sort key is not written as it must be: a key is "
                           "flags:domain:class:path:attribute, such as "
                           ":FileSys:DirectoryObject::SimpleName after the sort order's own "
                           "colon; count the colons before it (Key).";
  for (const char *order : {"::NR:FileSys:FileRecord::Field04", ":::FileSys:FileRecord::Field04"}) {
    SCOPED_TRACE(order);
    const KivoRun result = generate(records(std::string(":") + order));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, notWritten(told, "paragraph 2: \"NAME\""));
  }
  // The flags where they belong sort: by number, the greatest first.
  ASSERT_EQ(generate(records("::NR:FileSys:FileRecord::Field04")).status, 0);
  EXPECT_EQ(reportText(), "People\nBob\nAnn\nCid\nEnd\n");
}

// A word processor gives a comment the person's own initials: a comment whose text is a command
// under initials that are no keyword is read as a command's start, so a template of such comments
// fails far from them, or not at all. Each is warned of at its place with the keyword it needs:
// the END keyword where a start of the same text is open before it.
TEST_F(MistakesTold, ACommandUnderInitialsThatAreNoKeywordIsWarnedOfWithItsKeyword) {
  const std::string spec = records("");
  // The comments of the keywords named get the initials.
  const auto under = [&](const std::string &initials, const std::vector<std::string> &keywords) {
    std::string changed = spec;
    for (const std::string &keyword : keywords)
      for (std::size_t at = changed.find("{{" + keyword + " "); at != std::string::npos;
           at = changed.find("{{" + keyword + " ", at))
        changed.replace(at + 2, keyword.size(), initials);
    return changed;
  };
  const auto warning = [](const std::string &initials, const std::string &keyword,
                          const std::string &place) {
    return "*** Warning: The comment with the initials " + initials +
           " holds a command, yet its initials are no keyword, so it is read as a command's "
           "start: a command's initials are its keyword in capitals, " +
           keyword + "; write them so. (guide.docx, " + place + ")";
  };
  const std::string first = "paragraph 1: \"People\"";
  const std::string second = "paragraph 2: \"NAME\"";
  const std::string third = "paragraph 3: \"End\"";
  struct Case {
    const char *mistake;
    std::string spec;
    int status;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"every comment JD",
       under("JD", {"OPEN", "MASTER", "REPEAT", "DISPLAY", "ENDDISP", "ENDREP", "ENDMAST"}),
       1,
       {warning("JD", "OPEN", first), warning("JD", "MASTER", second),
        warning("JD", "REPEAT", second), warning("JD", "DISPLAY", second),
        warning("JD", "ENDDISP", second), warning("JD", "ENDREP", third),
        warning("JD", "ENDMAST", third)}},
      {"a DISPLAY pair AB",
       under("AB", {"DISPLAY", "ENDDISP"}),
       1,
       {warning("AB", "DISPLAY", second), warning("AB", "ENDDISP", second)}},
      {"an OPEN AB", under("AB", {"OPEN"}), 0, {warning("AB", "OPEN", first)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, c.status) << result.err;
    std::vector<std::string> warned;
    for (const std::string &line : logLines())
      if (line.rfind("*** Warning: ", 0) == 0)
        warned.push_back(line);
    EXPECT_EQ(warned, c.warnings);
  }
  EXPECT_EQ(reportText(), "People\nAnn\nBob\nCid\nEnd\n");
}

// A copied OPEN left under the first one's name replaces what the name opened for the commands
// after it, as stored templates may expect; the run warns at the second OPEN.
TEST_F(MistakesTold, ASecondOpenUnderTheSameNameIsWarnedOfAtIt) {
  const std::string spec = std::string(kOpen) +
                           "{{OPEN C:People:FileSys:File:Filename=other.csv}}Others\n" +
                           records("").substr(std::string(kOpen).size());
  const KivoRun result = generate(spec, kPeople, {{"other.csv", "#FIELD_DELIMITER ,\nO1,Dee\n"}});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err,
              HasSubstr("  " + (folder_.path() / "guide.docx").string() +
                        ": *** Warning: The name People is opened a second time: the commands "
                        "after this OPEN use what it opens, no longer what the OPEN before it "
                        "opened; if both are wanted, give this OPEN a name of its own. "
                        "(guide.docx, paragraph 2: \"Others\")\n"));
  EXPECT_EQ(reportText(), "People\nOthers\nDee\nEnd\n");
  // Under names of their own, no warning.
  const KivoRun apart = generate(records(""));
  EXPECT_EQ(apart.err.find("opened a second time"), std::string::npos) << apart.err;
}

// A file whose header names one field delimiter while its records use another is told once,
// named with both, however many records then miss their fields.
TEST_F(MistakesTold, AFileSplitByAnotherDelimiterThanItDeclaresIsToldOnce) {
  struct Case {
    const char *people;
    const char *declared; // as the warning writes them; none when it says nothing
    const char *seen;
  };
  const Case cases[] = {
      {"#FIELD_DELIMITER ,\nP1;Ann;Leeds\nP2;Bob;York\nP3;Cid;Hull\n", ",", ";"},
      {"#FIELD_DELIMITER \\t\nP1,Ann,Leeds\nP2,Bob,York\n", "\\t", ","},
      {"#FIELD_DELIMITER ;\nP1\tAnn\tLeeds\n", ";", "\\t"},
      {"#FIELD_DELIMITER ,\nP1,Ann;Leeds\n", nullptr, nullptr},
      {"#FIELD_DELIMITER ,\nAnn\n", nullptr, nullptr},
  };
  const std::string file = (folder_.path() / "people.csv").string();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.people);
    const KivoRun result = generate(records(""), c.people);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string told = "*** Warning: The file " + file + " declares the field delimiter";
    if (!c.declared) {
      EXPECT_EQ(result.err.find(told), std::string::npos) << result.err;
      continue;
    }
    const std::string whole = told + " \"" + c.declared +
                              "\", yet its first record holds none and seems split by \"" + c.seen +
                              "\": if that separates its fields, make the header line "
                              "\"#FIELD_DELIMITER " +
                              c.seen + "\".\n";
    const std::size_t at = result.err.find(whole);
    EXPECT_NE(at, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(told, at + 1), std::string::npos) << result.err;
  }
}

// A LIMIT's text that goes on after its condition (most often a third comparison under an O or A,
// which joins two) is refused at the LIMIT, quoting what is left, rather than kept for the objects
// the first two choose; the guide's chain of three keeps all three, and one colon after the
// condition closes it as before.
TEST_F(MistakesTold, ALimitsTextLeftAfterItsConditionIsRefusedAndTheGuidesChainOfThreeHolds) {
  const std::string limitHead = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::";
  const std::string city = "==A:FileSys:FileRecord::Field03:S";
  const std::string chain = "O" + city + "Leeds:O" + city + "York:" + city + "Hull";
  const std::string guide =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html");
  EXPECT_THAT(guide, HasSubstr("<code>" + chain + "</code>"));
  const auto leftOver = [](const std::string &left) {
    return "The LIMIT's condition ends before its text does: \"" + left +
           "\" is left after it. An A or O joins two conditions; for three, write one before "
           "each pair: O==...:SLeeds:O==...:SYork:==...:SHull (Stipulator).";
  };
  struct Case {
    const char *mistake;
    std::string condition;
    std::string refusal; // none when the report is written
    const char *listed;
  };
  const Case cases[] = {
      {"an O over three", "O" + city + "Leeds:" + city + "York:" + city + "Hull",
       leftOver(city + "Hull"), nullptr},
      {"an A over three",
       "A!=A:FileSys:FileRecord::Field03:SYork:!=A:FileSys:FileRecord::Field03:SHull:"
       "!=A:FileSys:FileRecord::Field02:SAnn",
       leftOver("!=A:FileSys:FileRecord::Field02:SAnn"), nullptr},
      {"two colons after it", city + "Leeds:::", leftOver("::"), nullptr},
      {"the guide's chain", chain, "", "Ann\nBob\nCid\n"},
      // A record the LIMIT leaves out keeps its empty paragraph.
      {"one colon after it", city + "Leeds::", "", "Ann\n\n\n"},
      {"the condition's own colon", city + "York:", "", "\nBob\n\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(records("", limitHead + c.condition));
    if (!c.listed) {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, notWritten(c.refusal, "paragraph 2: \"NAME\""));
      continue;
    }
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(reportText(), std::string("People\n") + c.listed + "End\n");
  }
}

// Each tag a command's text can fail with is told as what is wrong and how it is written, the tag
// kept at the end in parentheses, wherever the command stands.
TEST_F(MistakesTold, ACommandsTextWrittenWrongIsToldInWordsWithItsTagAtTheEnd) {
  const std::string limitHead = "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::";
  const std::string name = "paragraph 2: \"NAME\"";
  const std::string named = (folder_.path() / "guide.docx").string() + ": ";
  const std::string unopened =
      "The OPEN command cannot be evaluated: The OPEN's arguments are not written as they must be: "
      "after its class's colon, each is a name, = and a value of its kind, such as "
      "Filename=people.csv, separated by commas; kivo schema DOMAIN CLASS lists them (Assignment). "
      "(guide.docx, paragraph 1: \"People\")";
  const std::string display = "F:People:FileSys:FileRecord::Field02:SAAA:";
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      {"a comparison with one =", records("", limitHead + "=A:FileSys:FileRecord::Field03:SLeeds"),
       notWritten("The comparison's operator is not one there is: == equal, != not equal, < <= > "
                  ">= in order, =~ and !~ a pattern; a lone = is none (RelationalExpression).",
                  name)},
      {"a number that is none", records("", limitHead + "==A:FileSys:FileRecord::Field04:Nabc"),
       notWritten("A constant is not written as it must be: a number is N and the number (N30, "
                  "N-2.5), a text S and the text (SLeeds), true and false T and F, a picture G "
                  "and its file's name (ConstantPrimary).",
                  name)},
      {"a class test without its class", records("", limitHead + "C:FileSys"),
       notWritten("The class test is not written as it must be: it is C, a colon, a domain, a "
                  "colon and a class, such as C:FileSys:File; a command's name, domain and class, "
                  "separated by commas, may stand after the C (IsExpression).",
                  name)},
      {"OTHERWISE cut short", records("", "S:Other:FileSys:File:Row:FileSys:File:..OTHERWIS"),
       notWritten("After the LIMIT's two dots comes OMIT or OTHERWISE, whole and nothing after it: "
                  "S:Omit_Files:FileSys:File:Files:FileSys:File:..OMIT (Stipulator/Special).",
                  name)},
      {"a sort key's attribute typo", records(":::FileSys:FileRecord::Feild02"),
       notWritten("The class has no attribute named Feild02. Did you mean Field02, Field01 or "
                  "Field03? kivo schema FileSys FileRecord lists its attributes and relationships "
                  "(Key).",
                  name)},
      // An OPEN that cannot be read stops the run before it starts.
      {"an OPEN without its arguments", "{{OPEN C:Staff:FileSys:File:}}People\n",
       "kivo: message: " + named + unopened + " [OK]\nkivo: message: " + named +
           "The generation was not started. [OK]\nkivo: " + named +
           "no report was written: The generation was not started.\nkivo: the run of " +
           (folder_.path() / "guide.docx").string() + " wrote 1 warning or message to the log " +
           (user_ / "logs/kivo.log").string() + ":\n  " + named + "*** " + unopened + "\n"},
      // A DISPLAY that cannot show its value leaves it out of the report, which is written.
      {"a DISPLAY of a File's record",
       std::string(kOpen) + "{{DISPLAY " + display + "}}NAME{{ENDDISP " + display + "}}\nEnd\n",
       withErrors("The value cannot be evaluated: " + display +
                  " The name People stands for objects of class File, yet the class written "
                  "after it is another: write File there, or name a command whose objects "
                  "are of the class written (Replicator). (guideRpt.docx, paragraph 2)")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

// An unknown letter among a sort key's flags is named with the flags there are, not blamed on the
// colons.
TEST_F(MistakesTold, AnUnknownSortFlagIsNamedWithTheFlagsThereAre) {
  const struct {
    const char *flags;
    const char *letter;
  } cases[] = {{"nr", "n"}, {"D", "D"}, {"FU", "U"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.flags);
    const KivoRun result =
        generate(records(std::string("::") + c.flags + ":FileSys:FileRecord::Field04"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              notWritten(std::string("The sort key's flag ") + c.letter +
                             " is not one there is: its flags, before the key's first colon, are "
                             "F (letter case ignored), N (as numbers) and R (the greatest first), "
                             "each only when wanted, such as NR:FileSys:FileRecord::Field04 (Key).",
                         "paragraph 2: \"NAME\""));
  }
}

// An empty name is told as empty where it stands: an attribute's in a DISPLAY, and a REPEAT's at
// the REPEAT rather than at the first command inside that names it.
TEST_F(MistakesTold, AnEmptyNameIsToldAsEmptyWhereItStands) {
  const std::string display = "F:Row:FileSys:FileRecord:::SAAA:";
  std::string emptyAttribute = records("");
  for (std::size_t at = emptyAttribute.find(kName); at != std::string::npos;
       at = emptyAttribute.find(kName, at))
    emptyAttribute.replace(at, std::string(kName).size(), display);
  std::string unnamedRepeat = records("");
  for (const char *head :
       {"{{MASTER M:Row:", "{{REPEAT R:Row:", "{{ENDREP R:Row:", "{{ENDMAST M:Row:"}) {
    const std::string named(head);
    const std::size_t at = unnamedRepeat.find(named);
    unnamedRepeat.replace(at, named.size(), named.substr(0, named.size() - 4) + ":");
  }
  struct Case {
    const char *mistake;
    std::string spec;
    std::string err;
  };
  const Case cases[] = {
      // Told for each record, whose name is left out of the report.
      {"a DISPLAY without its attribute", emptyAttribute,
       withErrors("The DISPLAY command cannot be read. [" + display +
                  "]: The name of the attribute is empty: write one of its class's attributes "
                  "there; kivo schema FileSys FileRecord lists its attributes and "
                  "relationships. (guide.docx, paragraph 2: \"NAME\") (the same in 3 records)")},
      {"a REPEAT without its name", unnamedRepeat,
       notWritten("The REPEAT's name is empty: write after its R: the name the commands inside it "
                  "use for its objects, as Row in R:Row:FileSys:FileRecord:People:FileSys:File:"
                  "N=Records: (Replicator).",
                  "paragraph 2: \"NAME\"")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
  }
}

// The sort flag F makes texts that differ only in case equal, as the guide's example shows;
// without it they come small letters first.
TEST_F(MistakesTold, TheSortFlagFDoesWhatTheGuideSays) {
  const std::string guide =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/template-guide.html");
  EXPECT_THAT(guide, HasSubstr("letters first: <code>alpha</code>, <code>apple</code>, "
                               "<code>Apple</code>, <code>Blue</code>. With\n<code>F</code> such "
                               "texts are equal: <code>Apple</code> and <code>apple</code> keep "
                               "the order they\ncome in, and <code>U:</code> keeps only the first "
                               "of them."));
  const std::string names = "#FIELD_DELIMITER ,\nP1,Apple\nP2,Blue\nP3,apple\nP4,alpha\n";
  struct Case {
    const char *order;
    const char *listed;
  };
  const Case cases[] = {
      {"::FileSys:FileRecord::Field02", "alpha\napple\nApple\nBlue\n"},
      {":F:FileSys:FileRecord::Field02", "alpha\nApple\napple\nBlue\n"},
      {"U::FileSys:FileRecord::Field02", "alpha\napple\nApple\nBlue\n"},
      {"U:F:FileSys:FileRecord::Field02", "alpha\nApple\nBlue\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    ASSERT_EQ(generate(records(std::string(":") + c.order), names).status, 0);
    EXPECT_EQ(reportText(), std::string("People\n") + c.listed + "End\n");
  }
}

// A command's text is taken whole or refused in words: a sort flag after one colon too few, text
// after a sort key's attribute, a condition left over after an A or O of two, and a condition or
// sort key on a class the objects cannot be used to be dropped, and the report made without
// them. Where the objects' classes are known only at run time, the run warns when none could be
// compared or sorted.

constexpr char kNamePlace[] = "paragraph 2: \"NAME\"";

// The words for a sort order whose text starts with what is written after its colon.
std::string orderWithoutColon(const std::string &start) {
  return "The sort order starts with a colon, or U: to drop repeats, not with \"" + start +
         "\": most often a colon is missing. Three colons and the flags follow the path, "
         "N=Records:::NR:FileSys:FileRecord::Field04, two a condition, "
         ":SLeeds::NR:FileSys:FileRecord::Field04 (Ordering).";
}

// A sort flag after one colon too few was taken as the order's colon and dropped; a third
// comparison after an O of two was read as a sort key's flags.
TEST_F(MistakesTold, ASortOrderAColonShortOrAConditionLeftOverIsRefused) {
  const std::string city = "==A:FileSys:FileRecord::Field03:";
  const struct {
    const char *mistake;
    std::string order;
    std::string reason;
  } cases[] = {
      {"R after two colons", ":R:FileSys:FileRecord::Field02",
       orderWithoutColon("R:FileSys:FileRecord::Field02")},
      {"NR after two colons", ":NR:FileSys:FileRecord::Field05",
       orderWithoutColon("NR:FileSys:FileRecord::Field05")},
      {"NR after a condition and one colon", city + "SX:NR:FileSys:FileRecord::Field05",
       orderWithoutColon("NR:FileSys:FileRecord::Field05")},
      {"F after a condition and one colon", city + "SLeeds:F:FileSys:FileRecord::Field02",
       orderWithoutColon("F:FileSys:FileRecord::Field02")},
      {"an O of three comparisons", "O" + city + "SLeeds:" + city + "SYork:" + city + "SHull",
       "The REPEAT's condition ends before its text does: \"" + city +
           "SHull\" is left after it, and is no sort order, which starts with a colon. An A or O "
           "joins two conditions; for three, write one before each pair: "
           "O==...:SLeeds:O==...:SYork:==...:SHull (Replicator)."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(records(c.order));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, notWritten(c.reason, kNamePlace));
  }
  // Written as the words say, the same sort and condition are taken.
  ASSERT_EQ(generate(records("::R:FileSys:FileRecord::Field02")).status, 0);
  EXPECT_EQ(reportText(), "People\nCid\nBob\nAnn\nEnd\n");
  ASSERT_EQ(generate(records("O" + city + "SLeeds:O" + city + "SYork:" + city + "SHull")).status,
            0);
  EXPECT_EQ(reportText(), "People\nAnn\nBob\nCid\nEnd\n");
}

// A flag or a second key written after a sort key's attribute was dropped.
TEST_F(MistakesTold, TextAfterASortKeysAttributeIsRefused) {
  const struct {
    const char *order;
    const char *attribute;
    const char *left;
  } cases[] = {
      {":::FileSys:FileRecord::Field02:R", "Field02", "R"},
      {":::FileSys:FileRecord::Field05:NR", "Field05", "NR"},
      {":::FileSys:FileRecord::Field03:Field02", "Field03", "Field02"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    const KivoRun result = generate(records(c.order));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              notWritten(std::string("The sort key ends with its attribute ") + c.attribute +
                             ", yet \"" + c.left +
                             "\" follows it: a key's flags go before its first colon, "
                             "NR:FileSys:FileRecord::Field04, and a second key after a comma, "
                             ":FileSys:FileRecord::Field03,:FileSys:FileRecord::Field02 (Key).",
                         kNamePlace));
  }
  // The key closed by one colon is the key.
  ASSERT_EQ(generate(records("::R:FileSys:FileRecord::Field02:")).status, 0);
  EXPECT_EQ(reportText(), "People\nCid\nBob\nAnn\nEnd\n");
}

// A condition or sort key on an attribute that FileRecord objects never have selected none or
// sorted nothing; it is refused naming the objects' class and the classes that have it. A class
// above the objects' is theirs too.
TEST_F(MistakesTold, AConditionOrSortKeyOnAClassTheObjectsAreNotIsRefused) {
  const std::string fix = " yet the command's objects are of class FileRecord, neither above nor "
                          "below those in the inheritance, so none of them has it: write an "
                          "attribute of FileRecord there, or a path to the class that has it; "
                          "kivo schema FileSys FileRecord lists them";
  const std::string condition = "The condition reads SimpleName, which only objects of class "
                                "DirectoryObject, Directory or File have," +
                                fix + " (GeneralPredicate).";
  const std::string notFile = "!=A:FileSys:File::SimpleName:Sx.csv";
  const struct {
    const char *mistake;
    std::string spec;
    std::string reason;
  } cases[] = {
      {"a REPEAT's condition", records(notFile), condition},
      {"a LIMIT's condition",
       records("", "S:Local:FileSys:FileRecord:Row:FileSys:FileRecord::" + notFile), condition},
      {"a sort key", records(":::FileSys:DirectoryObject::SimpleName"),
       "The sort key reads SimpleName, which only objects of class DirectoryObject, Directory or "
       "File have," +
           fix + " (Key)."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mistake);
    const KivoRun result = generate(c.spec);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, notWritten(c.reason, kNamePlace));
  }
}

// Over the contents of a folder, which are of class DirectoryObject, a condition or a sort key on
// a File's text may read some; where the folder holds only folders it reads none, and the run
// says so once, though it repeats for every folder.
TEST_F(MistakesTold, AConditionOrSortKeyThatReadsNoObjectIsWarnedOfOnce) {
  fs::create_directories(folder_.path() / "sub" / "b" / "x");
  fs::create_directories(folder_.path() / "sub" / "a" / "y");
  const std::string name = "F:Item:FileSys:DirectoryObject::SimpleName:SAAA:";
  const auto folders = [&](const std::string &tail) {
    const std::string repeat =
        "R:Item:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:" + tail;
    const std::string master = "M" + repeat.substr(1);
    return "{{OPEN C:Dir:FileSys:Directory:Filename=sub}}Folders\n{{MASTER " + master +
           "}}{{REPEAT " + repeat + "}}{{DISPLAY " + name + "}}NAME{{ENDDISP " + name +
           "}}\n{{ENDREP " + repeat + "}}{{ENDMAST " + master + "}}End\n";
  };
  const std::string place = (folder_.path() / "guide.docx").string() + ": *** Warning: ";
  const KivoRun sorted = generate(folders(":::FileSys:File::Text"));
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_THAT(sorted.err,
              HasSubstr(place + "The sort key reads Text, which only objects of class File have, "
                                "and none of the objects it sorted here is one, so they keep the "
                                "order they came in: sort by an attribute they have, or repeat "
                                "over the class that has it. (guide.docx, paragraph 2"));
  const KivoRun tested = generate(folders("=~A:FileSys:File::Text:Sx"));
  EXPECT_EQ(tested.status, 0) << tested.err;
  EXPECT_THAT(tested.err,
              HasSubstr(place + "The condition reads Text, which only objects of class File "
                                "have, and none of the objects it tested here is one, so it "
                                "compared none of them: read an attribute they have, or make the "
                                "command's class the one that has it. (guide.docx, paragraph 2"));
  EXPECT_EQ(reportText(), "Folders\nEnd\n");
  // A folder that holds a file is compared and sorted: no word.
  std::ofstream(folder_.path() / "sub" / "c.txt") << "x";
  for (const char *tail : {":::FileSys:File::Text", "=~A:FileSys:File::Text:Sx"}) {
    const KivoRun read = generate(folders(tail));
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.err.find("*** Warning"), std::string::npos) << read.err;
  }
  EXPECT_EQ(reportText(), "Folders\nc.txt\nEnd\n");
}

} // namespace
} // namespace kivo_test
