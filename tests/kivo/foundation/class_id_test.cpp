/*
 * Checks that each newly made class id draws the next number while copies share the number of
 * their source, so a class can be recognised by one id kept in a static.
 */
#include "kivo/foundation/class_id.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Primary {
  static KivoClassId classTypeId() {
    static const KivoClassId id;
    return id;
  }
};

TEST(ClassId, IdsAreDrawnInOrderAndCopiesDrawNothing) {
  const KivoClassId first;
  const KivoClassId copy = first;
  KivoClassId assigned;
  assigned = first;
  const KivoClassId second;
  // The default-made "assigned" drew a number before it was overwritten, so if first is 5, second
  // is 7.
  EXPECT_EQ(second.getValue(), first.getValue() + 2);
  EXPECT_TRUE(copy == first);
  EXPECT_TRUE(assigned == first);
  EXPECT_TRUE(second != first);

  std::ostringstream out;
  out << second;
  EXPECT_EQ(out.str(), std::to_string(second.getValue()));
}

TEST(ClassId, AClassKeepsOneIdAndTheNullIdDiffers) {
  EXPECT_EQ(Primary::classTypeId(), Primary::classTypeId());
  EXPECT_NE(nullClassId(), Primary::classTypeId());
  EXPECT_EQ(nullClassId(), nullClassId());
}

} // namespace
