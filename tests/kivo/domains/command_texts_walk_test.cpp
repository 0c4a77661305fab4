// Every REPEAT, MASTER and LIMIT text that the template guide, the examples and the tests hold is
// read whole or refused in words: as it stands, as its encoder writes it, with the table record
// a MASTER carries and with one or two closing colons after a LIMIT's condition it is read as
// before; with a stray ":x", a sort flag or a second sort key after it, it is refused.
#include "shop_domain_fixture.h"

#include "kivo/command/replicator.h"
#include "kivo/command/stipulator.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/services/table_info_text.h"
#include "support/test_paths.h"

#include <filesystem>
#include <regex>
#include <set>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

struct CommandText {
  std::string text;
  std::string from;
  // The guide and the examples hold only texts a run takes; the tests hold mistakes too, and
  // texts of domains this walk does not load.
  bool mustRead;
};

std::string unescaped(std::string text) {
  for (const auto &[entity, character] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                          {"&gt;", ">"},
                                          {"&quot;", "\""},
                                          {"&apos;", "'"},
                                          {"&amp;", "&"}})
    for (std::size_t at = text.find(entity); at != std::string::npos;
         at = text.find(entity, at + character.size()))
      text.replace(at, entity.size(), character);
  return text;
}

// The REPEAT, MASTER and LIMIT texts of a file: a kind letter and the name, domain and class
// fields, to the first blank, quote or markup.
void collect(const fs::path &file, bool mustRead, std::vector<CommandText> &texts) {
  static const std::regex command(
      R"((?:^|[^A-Za-z0-9_])([RQMS]:[A-Za-z0-9_]*:[A-Za-z]+:[A-Za-z]+:[^\s<"\\]*))");
  const std::string content = readFile(file.string());
  for (std::sregex_iterator found(content.begin(), content.end(), command), end; found != end;
       ++found)
    texts.push_back({unescaped((*found)[1].str()), file.filename().string(), mustRead});
}

std::vector<CommandText> commandTexts() {
  const fs::path source(KIVO_SOURCE_DIR);
  std::vector<CommandText> texts;
  collect(source / "home/help/template-guide.html", true, texts);
  for (const fs::path &root : {source / "examples", source / "tests"})
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".fodt" || extension == ".cpp" || extension == ".h")
        collect(entry.path(), root.filename() == "examples", texts);
    }
  return texts;
}

// Reads the text as a run does (a MASTER's through the REPEAT it holds, cut at its table record)
// and answers its encoded form; the status tells whether it was taken.
std::string decoded(KivoStatus &status, const std::string &text) {
  if (text.front() == 'S') {
    const Stipulator limit(status, text);
    return status.isOk() ? limit.encode(status).str() : std::string();
  }
  const Replicator repeat(status, text.front() == 'M' ? repeatTextOfMaster(text) : text);
  return status.isOk() ? repeat.encodeWithNested(status).str() : std::string();
}

class CommandTextsWalk : public ShopDomainTest {
protected:
  void SetUp() override {
    ShopDomainTest::SetUp();
    KivoStatus status;
    registerFileSysDomain(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
  }

  // The text is read, and read as `encoded`.
  void expectRead(const std::string &text, const std::string &encoded, const std::string &from) {
    KivoStatus status;
    EXPECT_EQ(decoded(status, text), encoded) << from << ": " << text;
    EXPECT_TRUE(status.isOk()) << from << ": " << text << ": " << status.getMessage();
  }

  // The text is refused, in words a person reads.
  void expectRefused(const std::string &text, const std::string &from) {
    KivoStatus status;
    decoded(status, text);
    ASSERT_TRUE(status.isError()) << from << ": taken: " << text;
    const std::string words = readableStatusMessage(status).str();
    EXPECT_GT(words.size(), 60u) << from << ": " << text << ": " << words;
  }
};

TEST_F(CommandTextsWalk, EveryTextIsReadWholeOrRefusedInWords) {
  const std::string secondKey = ":FileSys:DirectoryObject::SimpleName";
  std::set<std::string> walked;
  int fromGuideAndExamples = 0;
  for (const CommandText &command : commandTexts()) {
    const std::string &text = command.text;
    // A table record is the MASTER's own: what is added goes before it.
    const int record = tableInfoHead(KivoString(text));
    const std::string own = record < 0 ? text : text.substr(0, static_cast<std::size_t>(record));
    const std::string tail = record < 0 ? "" : text.substr(static_cast<std::size_t>(record));
    if (!walked.insert(text).second)
      continue;
    SCOPED_TRACE(command.from + ": " + text);
    KivoStatus status;
    const std::string encoded = decoded(status, text);
    if (status.isError()) {
      EXPECT_FALSE(command.mustRead) << status.getMessage();
      continue;
    }
    fromGuideAndExamples += command.mustRead;
    // As its encoder writes it, it is read the same.
    const std::string written = text.substr(0, 1) + encoded.substr(1);
    expectRead(written, encoded, command.from);
    if (text.front() == 'M') {
      const std::string head = withTableInfoHead(KivoString(own), 1).str();
      for (const std::string &withRecord : {head, head + "Row:2:Heading"}) {
        expectRead(withRecord, encoded, command.from);
        // As a REPEAT's text read whole, without the generator's cut.
        expectRead("R" + withRecord.substr(1), encoded, command.from);
      }
    }
    if (text.front() == 'S' && text.back() != ':' && Stipulator(status, text).hasCondition())
      for (const char *closing : {":", "::"})
        expectRead(text + closing, encoded, command.from);
    for (const std::string &added : {std::string(":x"), std::string(":R"), ":" + secondKey}) {
      expectRefused(own + added + tail, command.from);
      expectRefused(written + added, command.from);
    }
  }
  // The walk met the guide's and the examples' commands, and many of the tests'.
  EXPECT_GE(fromGuideAndExamples, 30);
  EXPECT_GE(walked.size(), 200u);
}

} // namespace
} // namespace kivo_test
