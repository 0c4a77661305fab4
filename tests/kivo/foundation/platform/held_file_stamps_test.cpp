#include "kivo/foundation/platform/held_file_stamps.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// While a run holds the stamps, a file rewritten, or made, after the first look keeps the stamp
// of that look; an inner run keeps what the outer one saw, and once the run ends the disk
// answers again. Another thread never sees the run's stamps.
TEST(HeldFileStamps, ARunSeesEachFileAsAtItsFirstLook) {
  kivo_test::TempDir dir;
  const std::string file = dir.write("data.txt", "a,1\n").string();
  const std::string later = (dir.path() / "later.txt").string();
  const host::win32::FileStamp before = fileStampOf(file);
  ASSERT_TRUE(before.exists);
  {
    const KivoHeldFileStamps run;
    EXPECT_EQ(fileStampOf(file), before);
    EXPECT_FALSE(fileStampOf(later).exists);
    dir.write("data.txt", "a,1\nb,2\n");
    dir.write("later.txt", "x");
    EXPECT_EQ(fileStampOf(file), before);
    EXPECT_FALSE(fileStampOf(later).exists);
    {
      const KivoHeldFileStamps inner;
      EXPECT_EQ(fileStampOf(file), before);
    }
    EXPECT_EQ(fileStampOf(file), before);
    host::win32::FileStamp elsewhere;
    std::thread([&] { elsewhere = fileStampOf(file); }).join();
    EXPECT_EQ(elsewhere.size, 8u);
  }
  EXPECT_EQ(fileStampOf(file).size, 8u);
  EXPECT_TRUE(fileStampOf(later).exists);
}

} // namespace
