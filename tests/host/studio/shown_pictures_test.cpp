// The pictures a view names: each set of bytes keeps one address while a document holds it, the
// studio holds none of them itself, and an address of bytes the document dropped never names
// other bytes, even where they come to lie at the same place in memory.
#include "host/studio/shown_pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace host::studio {
namespace {

using Bytes = ShownPictures::Bytes;

host::word::PictureData pictureOf(std::shared_ptr<const Bytes> bytes, std::string type) {
  host::word::PictureData picture;
  picture.bytes = std::move(bytes);
  picture.contentType = std::move(type);
  return picture;
}

TEST(ShownPicturesTest, BytesKeepTheirAddressWhileHeldAndTheStudioHoldsNone) {
  ShownPictures pictures;
  const auto bytes = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  const auto other = std::make_shared<const Bytes>(Bytes{1, 2, 3});
  const std::string address = pictures.addressOf(pictureOf(bytes, "image/png"));
  EXPECT_TRUE(address.starts_with(ShownPictures::kPrefix)) << address;
  // A copy of the picture (a paste) shares its bytes and their address; equal bytes of another
  // picture have their own.
  EXPECT_EQ(pictures.addressOf(pictureOf(bytes, "image/png")), address);
  EXPECT_NE(pictures.addressOf(pictureOf(other, "image/png")), address);
  EXPECT_EQ(bytes.use_count(), 1);

  const std::string name = address.substr(ShownPictures::kPrefix.size());
  {
    const auto found = pictures.find(name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->bytes, bytes);
    EXPECT_EQ(found->type, "image/png");
  }
  EXPECT_EQ(bytes.use_count(), 1);
  EXPECT_FALSE(pictures.find("0"));
  EXPECT_FALSE(pictures.find(""));
}

TEST(ShownPicturesTest, DroppedBytesAreNoLongerFoundAndTheirAddressNamesNothingElse) {
  ShownPictures pictures;
  std::set<std::string> given;
  // Many pictures made and dropped one after another: the memory of one is often the next one's,
  // and the names of the dropped are forgotten on the way.
  for (int i = 0; i < 200; ++i) {
    auto bytes = std::make_shared<const Bytes>(Bytes(64, static_cast<std::uint8_t>(i)));
    const std::string address = pictures.addressOf(pictureOf(bytes, "image/gif"));
    EXPECT_TRUE(given.insert(address).second) << address << " given twice";
    const std::string name = address.substr(ShownPictures::kPrefix.size());
    ASSERT_TRUE(pictures.find(name));
    EXPECT_EQ(pictures.find(name)->bytes->front(), i);
    bytes.reset();
    EXPECT_FALSE(pictures.find(name)) << "dropped bytes are still sent";
  }
}

TEST(ShownPicturesTest, OnlyStillPictureTypesAreSentAsTheirOwn) {
  const std::pair<const char *, const char *> cases[] = {
      {"image/png", "image/png"},
      {"image/jpeg", "image/jpeg"},
      {"image/gif", "image/gif"},
      {"image/bmp", "image/bmp"},
      {"image/webp", "image/webp"},
      // A picture that may run a script, a document's own claim, what no browser draws.
      {"image/svg+xml", "application/octet-stream"},
      {"text/html", "application/octet-stream"},
      {"image/png; charset=utf-8", "application/octet-stream"},
      {"IMAGE/PNG", "application/octet-stream"},
      {"image/x-emf", "application/octet-stream"},
      {"", "application/octet-stream"},
  };
  for (const auto &[type, sent] : cases)
    EXPECT_EQ(servedPictureType(type), sent) << type;
}

} // namespace
} // namespace host::studio
