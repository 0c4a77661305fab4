// Bounded fuzzing of the readers of the registry file and of profile files, which people and
// other programs edit: mutated inputs must parse, survive a rewrite unchanged, and keep what
// is written into them.
#include "fuzz_rounds.h"
#include "host/win32/profile_file.h"
#include "host/win32/registry_file.h"

#include <gtest/gtest.h>

#include <random>

using namespace host::win32;

namespace {

using kivo_fuzz::rounds;

// Takes a small seed text, damages it with a few random edits and hands it to one of two readers.
// The registry test checks that one pass of parsing and formatting reaches a form that a second
// pass leaves alone. The profile test checks that a rewritten file still gives each value the
// first reading listed, and then that a newly written value can be read back. Both tests take the
// seed texts in turn and own their random generator, so neither depends on the other having run.
const std::vector<std::string> settingsSeeds = {
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane Software\\KivoWord]\nKIVO_HOME=sz:/opt/kivo\n"
    "@=sz:default\nLevel=dword:0000002a\nBlob=hex:01,ff\nT=hex(7):61,00,00\n",
    "; comment\r\n[Settings]\r\n  Name = \"quoted value\"  \r\ndup=1\r\ndup=2\r\n[Intl]\r\n"
    "sLanguage=JPN\r\nbare\r\n",
    "[a\\=b]\n\\@=sz:\\s x \\s\n\\[k=expand:%PATH%\n",
};

std::string mutateSettings(std::string text, std::mt19937 &random) {
  static const std::string alphabet = "[]=;\\\"' \t\r\n@:,x0(7)sz";
  int edits = 1 + static_cast<int>(random() % 8);
  for (int i = 0; i < edits; ++i) {
    // The position may equal the size, so an insertion can also land behind the last character.
    size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (random() % 4) {
    case 0:
      text.insert(at, 1, alphabet[random() % alphabet.size()]);
      break;
    case 1:
      text.insert(at, 1, static_cast<char>(random() % 256));
      break;
    case 2:
      // At the very end there is nothing left to erase, so the position steps back by one: with 5
      // characters and position 5, erasing starts at 4. A count that runs past the end is cut
      // short by erase.
      if (!text.empty())
        text.erase(at == text.size() ? at - 1 : at, 1 + random() % 4);
      break;
    case 3:
      if (!text.empty()) {
        // The check for an empty text also keeps this modulus from being zero.
        size_t from = random() % text.size();
        text.insert(at, text.substr(from, 1 + random() % 12));
      }
      break;
    }
  }
  return text;
}

TEST(SettingsFilesFuzz, RegistryFileRewritesAreStable) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  for (int round = 0, count = rounds(4000); round < count; ++round) {
    std::string text = mutateSettings(settingsSeeds[round % settingsSeeds.size()], random);
    // Damaged input may be tidied by the first pass, so the input itself is not compared, only the
    // two outputs.
    std::string once = formatRegistry(parseRegistry(text));
    std::string twice = formatRegistry(parseRegistry(once));
    ASSERT_EQ(once, twice) << "input: " << testing::PrintToString(text);
  }
}

TEST(SettingsFilesFuzz, ProfileFilesKeepWhatIsWrittenIntoThem) {
  std::mt19937 random(kivo_fuzz::seed(4));
  for (int round = 0, count = rounds(4000); round < count; ++round) {
    std::string text = mutateSettings(settingsSeeds[round % settingsSeeds.size()], random);
    ProfileFile profile(text);
    ProfileFile reread(profile.text());
    ASSERT_EQ(reread.text(), profile.text()) << testing::PrintToString(text);
    for (const std::string &section : profile.sectionNames())
      for (const std::string &key : profile.keyNames(section).value_or(std::vector<std::string>{}))
        ASSERT_EQ(reread.value(section, key), profile.value(section, key));

    std::string section = "S" + std::to_string(random() % 3);
    std::string key = "k" + std::to_string(random() % 3);
    std::string value = "v" + std::to_string(round);
    // Writing comes after the comparison with the reread copy, because it changes the text that
    // profile gives.
    profile.setValue(section, key, value);
    ASSERT_EQ(ProfileFile(profile.text()).value(section, key), value)
        << testing::PrintToString(text);
  }
}

} // namespace
