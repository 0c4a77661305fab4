// Random texts, patterns and positions through the string class's searches, under a single-byte
// and a double-byte code page: answers stay inside the text, and under code page 932 a match
// never starts on the second byte of a character.
#include "kivo/foundation/kivo_string.h"

#include "host/win32/code_page.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

// The positions where characters start under code page 932.
std::set<int> characterStarts(const std::string &text) {
  std::set<int> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.insert(static_cast<int>(at));
    at += host::win32::IsDBCSLeadByteEx(932, static_cast<host::win32::BYTE>(text[at])) ? 2 : 1;
  }
  return starts;
}

TEST(KivoStringFuzz, SearchesStayInsideTheTextAndOnCharacterStarts) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  const std::string textAlphabet = "ab\\A\x82\x5c\xe0\xa0";
  const std::string patternAlphabet = "ab?*~{}\\A\x82";
  std::uniform_int_distribution<int> position(-2, 20);
  for (host::win32::UINT codePage : {932u, 1252u}) {
    host::win32::SetProcessCodePage(codePage);
    for (int round = 0, count = rounds(10000); round < count; ++round) {
      const KivoString text = randomText(random, textAlphabet, 16);
      const std::string sought = randomText(random, textAlphabet, 3);
      const std::string pattern = randomText(random, patternAlphabet, 8);
      const int start = position(random);
      for (int found :
           {text.find(sought, start), text.find(sought.empty() ? 'a' : sought[0], start)}) {
        ASSERT_GE(found, -1);
        ASSERT_LE(found, text.length());
        // A start inside a character is the caller's to choose; from the beginning, every
        // match is on a character start.
        if (found >= 0 && codePage == 932 && start <= 0) {
          ASSERT_TRUE(characterStarts(text.str()).count(found) || found == text.length())
              << sought << " at " << found;
        }
      }
      const int matched = text.findPattern(pattern, start);
      ASSERT_GE(matched, -1);
      if (matched >= 0) {
        ASSERT_GE(matched, start);
        ASSERT_LT(matched, text.length());
      }
    }
  }
  host::win32::SetProcessCodePage(host::win32::CP_UTF8);
}

} // namespace
