// Natural sizes read from image headers built byte by byte.
#include "host/word/model/image_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::word::readImageHeader;
using Bytes = std::vector<std::uint8_t>;

// Stores the low n bytes of v from offset at, first growing the buffer with zeros, so gaps between
// written fields read as zero. With n = 2, v = 300 (0x012C) becomes 01 2C big-endian and 2C 01
// little-endian.
void put(Bytes &b, std::size_t at, std::uint32_t v, int n, bool bigEndian) {
  if (b.size() < at + n)
    b.resize(at + n);
  for (int i = 0; i < n; ++i)
    b[at + (bigEndian ? n - 1 - i : i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes png(std::uint32_t w, std::uint32_t h, std::uint32_t pixelsPerMetre) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  put(b, 8, 13, 4, true);
  // insert appends at the end, so the chunk type lands at offset 12 only because the put before it
  // grew the buffer to exactly 12 bytes.
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  put(b, 16, w, 4, true);
  put(b, 20, h, 4, true);
  b.resize(33); // rest of IHDR and its CRC
  // Zero leaves pHYs out, and the test then expects 96 dpi. 11811 pixels per metre is 300 dpi, so
  // 300 pixels come to 72 points.
  if (pixelsPerMetre) {
    put(b, 33, 9, 4, true);
    b.insert(b.end(), {'p', 'H', 'Y', 's'});
    put(b, 41, pixelsPerMetre, 4, true);
    put(b, 45, pixelsPerMetre, 4, true);
    put(b, 49, 1, 1, true);
    b.resize(54);
  }
  return b;
}

// The JFIF segment's length of 16 counts from offset 4, so it ends at 20, where the frame header
// starts. The frame stores height before width.
Bytes jpeg(std::uint32_t w, std::uint32_t h, std::uint32_t dpi) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 1};
  put(b, 14, dpi, 2, true);
  put(b, 16, dpi, 2, true);
  b.resize(20);
  b.insert(b.end(), {0xFF, 0xC0, 0, 11, 8});
  put(b, 25, h, 2, true);
  put(b, 27, w, 2, true);
  b.resize(34);
  return b;
}

Bytes gif(std::uint32_t w, std::uint32_t h) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  put(b, 6, w, 2, false);
  put(b, 8, h, 2, false);
  return b;
}

Bytes bmp(std::int32_t w, std::int32_t h) {
  Bytes b = {'B', 'M'};
  put(b, 14, 40, 4, false);
  put(b, 18, static_cast<std::uint32_t>(w), 4, false);
  // A negative height goes in as two's complement, -96 as 0xFFFFFFA0, and the test still expects a
  // positive 72 points.
  put(b, 22, static_cast<std::uint32_t>(h), 4, false);
  put(b, 38, 3780, 4, false); // 96 dpi
  put(b, 42, 3780, 4, false);
  b.resize(54);
  return b;
}

// Left and top stay zero, so right and bottom alone give the size: 2 inches at 1440 units make
// 2880, or 144 points. The product must fit in two bytes, or put drops its upper part.
Bytes wmf(int inches, int unitsPerInch) {
  Bytes b;
  put(b, 0, 0x9AC6CDD7u, 4, false);
  put(b, 10, static_cast<std::uint32_t>(inches * unitsPerInch), 2, false);
  put(b, 12, static_cast<std::uint32_t>(inches * unitsPerInch), 2, false);
  put(b, 14, static_cast<std::uint32_t>(unitsPerInch), 2, false);
  b.resize(22);
  return b;
}

TEST(ImageHeader, NaturalSizeInPoints) {
  struct Case {
    const char *name;
    Bytes bytes;
    const char *type;
    double width, height;
  };
  const Case cases[] = {
      {"png at 96 dpi by default", png(96, 48, 0), "image/png", 72, 36},
      {"png with its resolution", png(300, 150, 11811), "image/png", 72, 36},
      {"jpeg with dpi", jpeg(144, 72, 144), "image/jpeg", 72, 36},
      {"gif", gif(96, 192), "image/gif", 72, 144},
      {"bmp bottom-up", bmp(192, -96), "image/bmp", 144, 72},
      {"placeable wmf", wmf(2, 1440), "image/x-wmf", 144, 144},
  };
  for (const Case &c : cases) {
    auto header = readImageHeader(c.bytes);
    ASSERT_TRUE(header) << c.name;
    EXPECT_EQ(header->contentType, c.type) << c.name;
    EXPECT_NEAR(header->widthPoints, c.width, 0.05) << c.name;
    EXPECT_NEAR(header->heightPoints, c.height, 0.05) << c.name;
  }
}

TEST(ImageHeader, NothingForUnknownOrCutShortBytes) {
  Bytes whole = png(10, 10, 0);
  EXPECT_FALSE(readImageHeader(Bytes(whole.begin(), whole.begin() + 20)));
  EXPECT_FALSE(readImageHeader(Bytes{'n', 'o', 'p', 'e'}));
  EXPECT_FALSE(readImageHeader(Bytes{}));
  EXPECT_FALSE(readImageHeader(gif(0, 10))) << "an empty picture has no size";
  Bytes noFrame = jpeg(10, 10, 72);
  // Cuts right after the JFIF segment, leaving a resolution but no frame header to give a size.
  noFrame.resize(20);
  EXPECT_FALSE(readImageHeader(noFrame));
}

} // namespace
