/*
 * Finds a picture's size in points by reading only its header bytes, without decoding the image.
 * The leading signature picks the format; PNG and JPEG are then searched piece by piece for a
 * resolution, while GIF and BMP are sized at the default one. Data that matches no format, or ends
 * before the size is found, gives none.
 */
#include "host/word/docx/image_header.h"

#include <cstring>

namespace host::word::docx {

namespace {

constexpr double kDefaultDpi = 96.0;

// Does not check bounds: the caller makes sure that `bytes` bytes, at most 4, are there.
std::uint32_t bigEndian(const std::uint8_t *p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value = (value << 8) | p[i];
  return value;
}

std::uint32_t littleEndian(const std::uint8_t *p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | p[i];
  return value;
}

ImageSize pixels(double width, double height, double dpiX = kDefaultDpi,
                 double dpiY = kDefaultDpi) {
  // A point is 1/72 inch, so 192 pixels at 96 dpi give 144 points.
  return {width * 72.0 / dpiX, height * 72.0 / dpiY};
}

std::optional<ImageSize> png(const std::uint8_t *data, std::size_t size) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const double width = bigEndian(data + 16, 4), height = bigEndian(data + 20, 4);
  // The physical size chunk, when present, comes before the image data.
  for (std::size_t at = 8; at + 12 <= size;) {
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum: 12 bytes besides
    // the data.
    const std::uint32_t length = bigEndian(data + at, 4);
    if (std::memcmp(data + at + 4, "pHYs", 4) == 0 && length == 9 && at + 17 <= size &&
        data[at + 16] == 1) {
      // Unit 1 is the metre, so 3780 pixels per metre times 0.0254 is about 96 dpi.
      const double perMetreX = bigEndian(data + at + 8, 4),
                   perMetreY = bigEndian(data + at + 12, 4);
      if (perMetreX > 0 && perMetreY > 0)
        return pixels(width, height, perMetreX * 0.0254, perMetreY * 0.0254);
    }
    if (std::memcmp(data + at + 4, "IDAT", 4) == 0 || length > size)
      break;
    at += 12 + static_cast<std::size_t>(length);
  }
  return pixels(width, height);
}

std::optional<ImageSize> jpeg(const std::uint8_t *data, std::size_t size) {
  double dpiX = kDefaultDpi, dpiY = kDefaultDpi;
  for (std::size_t at = 2; at + 4 <= size;) {
    if (data[at] != 0xFF)
      return std::nullopt;
    const std::uint8_t marker = data[at + 1];
    // Extra 0xFF bytes may pad the space before a marker.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20.
    const std::uint32_t length = bigEndian(data + at + 2, 2);
    if (marker == 0xE0 && at + 16 <= size && std::memcmp(data + at + 4, "JFIF", 4) == 0 &&
        data[at + 11] == 1) {
      const double x = bigEndian(data + at + 12, 2), y = bigEndian(data + at + 14, 2);
      if (x > 0 && y > 0)
        dpiX = x, dpiY = y;
    }
    // C4, C8 and CC lie in the range of the frame markers but start no frame.
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && at + 9 <= size)
      return pixels(bigEndian(data + at + 7, 2), bigEndian(data + at + 5, 2), dpiX, dpiY);
    if (length < 2)
      return std::nullopt;
    at += 2 + length;
  }
  return std::nullopt;
}

} // namespace

std::optional<ImageSize> imageSizeFromHeader(const std::uint8_t *data, std::size_t size) {
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0)
    return png(data, size);
  if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8)
    return jpeg(data, size);
  if (size >= 10 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0))
    return pixels(littleEndian(data + 6, 2), littleEndian(data + 8, 2));
  if (size >= 26 && data[0] == 'B' && data[1] == 'M') {
    // BMP stores signed sizes, and a negative height means rows run top down: -480 gives 360
    // points.
    const double width = static_cast<std::int32_t>(littleEndian(data + 18, 4));
    const double height = static_cast<std::int32_t>(littleEndian(data + 22, 4));
    return pixels(width < 0 ? -width : width, height < 0 ? -height : height);
  }
  return std::nullopt;
}

} // namespace host::word::docx
