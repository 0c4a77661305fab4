// Random path texts, as templates and documents hand them over, through the path functions:
// nothing crashes, the parts of a path put together give it back, and a relative path resolved
// against its base gives the target again.
#include "kivo/foundation/path_text.h"
#include "kivo/foundation/platform/path_names.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

// An absolute path of one to four named components, written with either separator.
std::string namedPath(std::mt19937 &random) {
  std::uniform_int_distribution<int> count(1, 4);
  std::string path;
  for (int i = count(random); i > 0; --i) {
    path += (random() & 1) ? '\\' : '/';
    std::string name = randomText(random, "abAB.", 3);
    path += name.empty() || name == "." || name == ".." ? "n" : name;
  }
  return path;
}

TEST(PathNamesFuzz, RandomTextsKeepThePathRules) {
  std::mt19937 random(kivo_fuzz::seed(20261212));
  const std::string alphabet = "ab/\\.:Hh ";
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const KivoString path(randomText(random, alphabet, 12));
    const KivoString base(randomText(random, alphabet, 12));
    KivoString rewritten = path;
    removeBackslashes(rewritten);
    EXPECT_LE(rewritten.length(), path.length());
    (void)rebasePath(path, base);
    (void)relativePath(base, path);
    (void)absolutePath(base, path);
    EXPECT_EQ(normalizePath(path).length(), path.length());

    const KivoString directory = directoryOf(path);
    const KivoString name = fileNameOf(path);
    if (directory.length() + name.length() + 1 == path.length())
      EXPECT_EQ(KivoString(directory.str() + path.charAt(directory.length()) + name.str()), path);
    else
      EXPECT_EQ(name, path) << path;
  }
}

TEST(PathNamesFuzz, ARelativePathResolvesBackToItsTarget) {
  std::mt19937 random(kivo_fuzz::seed(7));
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    const std::string base = namedPath(random);
    const std::string target = namedPath(random);
    const KivoString relative = relativePath(KivoString(base), KivoString(target));
    if (isAbsolutePath(relative))
      continue;
    EXPECT_EQ(absolutePath(KivoString(base), relative), normalizePath(KivoString(target)))
        << base << " " << target << " " << relative;
  }
}

} // namespace
