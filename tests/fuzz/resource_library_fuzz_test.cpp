// Mutations of a well-formed resource library through its reader and the string loader: the
// reader either accepts or says which line is wrong, and every loaded text fits its buffer and
// ends on a character boundary.
#include "fuzz_rounds.h"
#include "host/win32/resource_library.h"
#include "host/win32/string_resources.h"
#include "host/win32/utf8_text.h"

#include "fuzz/random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

// Damages a small well-formed library with random edits and parses the result. A refusal must come
// with an error that starts with "line "; from an accepted library every string is loaded into
// buffers of several sizes, and each result must be a terminated, valid UTF-8 prefix of the parsed
// text.
const std::string seedLibrary = "# comment\n"
                                "[strings]\n"
                                "100\tKivoWord\n"
                                "40007\t(%1)\n"
                                "57003\tSOFTWARE\\\\CORVANE\\tSOFTWARE\\n\n"
                                "40194\t\xc3\xa9t\xc3\xa9 \xe2\x82\xac\r\n"
                                "[menus]\n"
                                "&Kivo\t1\n";

std::string mutate(std::mt19937 &random, std::string text) {
  // The lone bytes are fragments of the seed's accented letters and euro sign, so an insertion can
  // produce broken UTF-8.
  const std::string pieces[] = {"\t",    "\n",          "\\",       "[",  "]", "\r",
                                "\xc3",  "\xa9",        "\xe2\x82", "#",  "0", "65535",
                                "99999", "[strings]\n", "\\n",      "\\q"};
  return kivo_fuzz::mutateWithPieces(random, std::move(text), pieces, 6);
}

TEST(ResourceLibraryFuzz, MutatedLibrariesAreAcceptedOrRejectedWithALine) {
  using namespace host::win32;
  std::mt19937 random(kivo_fuzz::seed(20261212));
  for (int round = 0, count = rounds(5000); round < count; ++round) {
    const std::string content = mutate(random, seedLibrary);
    std::string error;
    auto library = ResourceLibrary::parse(content, error);
    if (!library) {
      ASSERT_TRUE(error.starts_with("line ")) << error;
      continue;
    }
    for (const auto &[id, text] : library->strings()) {
      // The largest size equals the buffer below and must not exceed it; size 1 has room for the
      // terminator alone.
      for (int bufferMax : {1, 3, 8, 256}) {
        char buffer[256];
        int length = LoadString(library.get(), id, buffer, bufferMax);
        ASSERT_LT(length, bufferMax);
        ASSERT_EQ(buffer[length], '\0');
        // With size 8, the seed's string 40194 may fill 7 bytes, but its euro sign occupies bytes
        // 7 to 9, so the cut must come no later than 6.
        ASSERT_EQ(invalidUtf8Offset(std::string_view(buffer, length)), std::string_view::npos);
        ASSERT_EQ(std::string_view(buffer, length), std::string_view(text).substr(0, length));
      }
    }
  }
}

} // namespace
