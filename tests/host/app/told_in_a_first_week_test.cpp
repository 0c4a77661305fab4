// What a newcomer meets in a first week with the README and the template guide alone, through
// the real `kivo generate`: a header line that names no delimiter, an empty or repeated argument,
// initials and command texts a letter off, patterns and conditions with a character or a colon
// too many, each told at its place in words that say what to write.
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

constexpr char kWeekPeople[] = "#FIELD_DELIMITER ,\nP1,Ann,Leeds\nP2,Bob,York\n";
constexpr char kWeekOpen[] = "{{OPEN C:People:FileSys:File:Filename=people.csv}}People\n";

class FirstWeekTold : public KivoProgramTest {
protected:
  KivoRun generate(const std::string &spec, const std::string &people = kWeekPeople) {
    std::ofstream(folder_.path() / "people.csv", std::ios::binary) << people;
    writeTemplate(templatePath(), spec);
    fs::remove(folder_.path() / "weekRpt.docx");
    fs::remove(user_ / "logs/kivo.log");
    return run({"generate", templatePath().string()},
               {{"KIVO_TEST_ROOT", folder_.path().string()}});
  }

  fs::path templatePath() const { return folder_.path() / "week.docx"; }
  std::string file(const char *name) const { return (folder_.path() / name).string(); }

  std::string reportText() {
    const KivoRun text = run({"open", file("weekRpt.docx"), "--text"});
    EXPECT_EQ(text.status, 0) << text.err;
    return text.out;
  }

  // What a run that wrote only these lines to kivo.log says on standard error.
  std::string logged(const std::vector<std::string> &lines) const {
    std::string told = "kivo: the run of " + templatePath().string() + " wrote " +
                       std::to_string(lines.size()) +
                       (lines.size() == 1 ? " warning or message" : " warnings or messages") +
                       " to the log " + (user_ / "logs/kivo.log").string() + ":\n";
    for (const std::string &line : lines)
      told += "  " + templatePath().string() + ": *** " + line + "\n";
    return told;
  }
  std::string warned(const std::string &warning) const { return logged({"Warning: " + warning}); }

  // The records of people.csv, each a paragraph showing the field.
  static std::string records(const std::string &open, const std::string &field) {
    const Records rows("Row", "People");
    return open + rows.start() + rows.field(std::stoi(field.substr(5))) + "\n" + rows.end() +
           "End\n";
  }
};

// A header line that names the field delimiter without a value it can take leaves the file split
// at blanks, as a file without the line is; it is told as such a file is, naming the line.
TEST_F(FirstWeekTold, AFieldDelimiterLineWithoutAValueIsToldNamingTheLine) {
  const char *lines[] = {"#FIELD_DELIMITER", "#FIELD_DELIMITER ", "#FIELD_DELIMITER \\q",
                         "#FIELD_DELIMITER \\0"};
  for (const std::string line : lines) {
    SCOPED_TRACE(line);
    const KivoRun result =
        generate(records(kWeekOpen, "Field01"), line + "\nP1,Ann,Leeds\nP2,Bob,York\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              warned("The file " + file("people.csv") + " names no field delimiter: its line \"" +
                     line +
                     "\" gives none it can take, so its records are split at blanks, yet its "
                     "first record holds \",\": if that separates its fields, write that line "
                     "\"#FIELD_DELIMITER ,\"."));
    EXPECT_EQ(reportText(), "People\nP1,Ann,Leeds\nP2,Bob,York\nEnd\n");
  }
  // A line that does name it, after one that did not, is the file's delimiter, and nothing is told.
  const KivoRun named = generate(records(kWeekOpen, "Field02"),
                                 "#FIELD_DELIMITER\n#FIELD_DELIMITER ,\nP1,Ann,Leeds\n");
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(reportText(), "People\nAnn\nEnd\n");
}

} // namespace
} // namespace kivo_test
