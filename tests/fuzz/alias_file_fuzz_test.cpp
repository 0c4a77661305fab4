// Bounded fuzzing of repository alias files, which sites write by hand: mutated files give
// answers without failing, every listed key is a key of its section that is no name key, and the
// section order numbers each lower-cased name once.
#include "fuzz_rounds.h"
#include "kivo/domains/talq/alias_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace {

using kivo_fuzz::rounds;

// The first seed holds the keyword entries in LF lines. The second uses CRLF and adds a comment
// line, a repeated key, an entry with no key, and two sections whose names differ only in case.
const std::vector<std::string> aliasSeeds = {
    "[Holmex]\nALIAS=Plans\nAKA=P\nHIDE\n[Requirement]\nALIAS=Need\nStatus=State\n"
    "AKA.Status=St\nHIDE.Document\nARG.Path=File\nAKA.ARG.Path=F\n",
    "; note\r\n[Block]\r\nSize\r\nColour=Hue\r\nColour=Tint\r\n[block]\r\nHIDE.\r\n=x\r\n",
};

// Makes one to eight edits. Two of the three cases insert a character, so texts tend to grow; the
// copy taken by value leaves the seed as it was.
std::string mutateAliases(std::string text, std::mt19937 &random) {
  static const std::string alphabet = "[]=.;\r\n HIDEALIASAKARG";
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 3) {
    case 0:
      text.insert(at, 1, alphabet[random() % alphabet.size()]);
      break;
    case 1:
      text.insert(at, 1, static_cast<char>(random() % 256));
      break;
    default:
      // A position at the very end is moved back by one so that the edit still removes something:
      // with "abc" and position 3, the "c" goes.
      if (!text.empty())
        text.erase(at == text.size() ? at - 1 : at, 1 + random() % 4);
      break;
    }
  }
  return text;
}

TEST(AliasFileFuzz, MutatedFilesAnswerConsistently) {
  kivo_test::TempDir home;
  std::filesystem::create_directories(home.path() / "domains/talq");
  const kivo_test::ScopedEnv homeSetting("KIVO_HOME", home.path().string());
  std::mt19937 random(kivo_fuzz::seed(20261213));
  for (int round = 0, count = rounds(1500); round < count; ++round) {
    const std::string text = mutateAliases(aliasSeeds[round % aliasSeeds.size()], random);
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the alias file is opened. Opening truncates what the last round wrote, and binary
    // mode keeps the line ends as mutated.
    std::ofstream(home.path() / "domains/talq/Fuzz.als", std::ios::binary) << text;
    KivoAliasFile file("Fuzz");
    std::map<KivoString, int> order;
    file.getSectionOrder(order);
    std::set<int> positions;
    for (const auto &[name, position] : order) {
      ASSERT_GT(position, 0) << testing::PrintToString(text);
      positions.insert(position);
    }
    // The set drops equal positions, so the sizes match only when no two names share one: two
    // names both at 2 would give one position against two names.
    ASSERT_EQ(positions.size(), order.size()) << testing::PrintToString(text);
    for (const char *section : {"Fuzz", "Requirement", "Block", "block"}) {
      (void)file.getAlias(section, "Status");
      (void)file.isHidden(section, "Document");
      for (const KivoString &key : file.getKeys(section)) {
        ASSERT_TRUE(file.hasKey(section, key)) << testing::PrintToString(text);
        ASSERT_FALSE(key.str().starts_with("ALIAS") || key.str().starts_with("AKA") ||
                     key.str().starts_with("ARG"))
            << testing::PrintToString(text);
      }
    }
  }
}

} // namespace
