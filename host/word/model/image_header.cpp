/*
 * Recognises a picture by its leading bytes and works out its natural size in points.
 * readImageHeader tries the signatures in turn and hands the bytes to the function for the
 * matching format, which picks out the extents and any resolution it reads. Bytes are reached
 * through Reader: has and startsWith check bounds, while be and le do not, so a stretch must be
 * checked before numbers are read from it. Every size found leaves through sized, which turns an
 * unusable one into nothing.
 */
#include "host/word/model/image_header.h"

#include <cmath>
#include <cstring>

namespace host::word {

namespace {

constexpr double kScreenDpi = 96.0; // pictures without a resolution are shown at 96 dpi

class Reader {
public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // Compares by subtraction because at + n could wrap around; the first test keeps the subtraction
  // from doing so.
  bool has(std::size_t at, std::size_t n) const {
    return at <= bytes_.size() && n <= bytes_.size() - at;
  }
  // At most four bytes fit the result, and the caller must have checked them with has.
  std::uint32_t be(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
      v = (v << 8) | bytes_[at + i];
    return v;
  }
  std::uint32_t le(std::size_t at, int n) const {
    std::uint32_t v = 0;
    for (int i = n; i-- > 0;)
      v = (v << 8) | bytes_[at + i];
    return v;
  }
  bool startsWith(std::size_t at, const char *text, std::size_t n) const {
    return has(at, n) && std::memcmp(bytes_.data() + at, text, n) == 0;
  }
  std::size_t size() const { return bytes_.size(); }

private:
  std::span<const std::uint8_t> bytes_;
};

std::optional<ImageHeader> sized(const char *type, double width, double height) {
  // The negated comparisons also refuse NaN, which width <= 0 would let through.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return std::nullopt;
  return ImageHeader{type, width, height};
}

double pointsFromPixels(double pixels, double dpi) {
  // A dpi of 0 stands for no known resolution: 96 pixels then give 72 points, while 300 pixels at
  // 300 dpi give the same.
  return pixels * 72.0 / (dpi > 0 ? dpi : kScreenDpi);
}

std::optional<ImageHeader> png(const Reader &r) {
  if (!r.has(0, 24) || !r.startsWith(12, "IHDR", 4))
    return std::nullopt;
  double width = r.be(16, 4), height = r.be(20, 4);
  double dpiX = 0, dpiY = 0;
  // Walks the chunks after the 8-byte signature. Each has 12 bytes around its data (length, type
  // and checksum), so a 13-byte IHDR at 8 leads to 33.
  for (std::size_t at = 8; r.has(at, 8);) {
    std::uint32_t length = r.be(at, 4);
    // The resolution has to come before the image data. A chunk cut short ends only this search,
    // as the size is already read.
    if (r.startsWith(at + 4, "IDAT", 4) || !r.has(at + 8, std::size_t{length} + 4))
      break;
    if (r.startsWith(at + 4, "pHYs", 4) && length >= 9 && r.be(at + 16, 1) == 1) {
      // The unit is pixels per metre, so 3780 gives about 96 dpi.
      dpiX = r.be(at + 8, 4) * 0.0254;
      dpiY = r.be(at + 12, 4) * 0.0254;
    }
    at += std::size_t{length} + 12;
  }
  return sized("image/png", pointsFromPixels(width, dpiX), pointsFromPixels(height, dpiY));
}

std::optional<ImageHeader> jpeg(const Reader &r) {
  double dpiX = 0, dpiY = 0;
  for (std::size_t at = 2; r.has(at, 4);) {
    if (r.be(at, 1) != 0xFF)
      return std::nullopt;
    std::uint32_t marker = r.be(at + 1, 1);
    if (marker == 0xFF) { // fill byte
      ++at;
      continue;
    }
    // The length counts its own two bytes but not the marker's, hence the minimum of 2 and the
    // step of 2 + length.
    std::uint32_t length = r.be(at + 2, 2);
    if (length < 2 || !r.has(at + 2, length))
      return std::nullopt;
    if (marker == 0xE0 && length >= 14 && r.startsWith(at + 4, "JFIF\0", 5)) {
      std::uint32_t units = r.be(at + 11, 1);
      // Units 1 are dots per inch and 2 dots per centimetre; others give only an aspect ratio, so
      // the scale of 0 selects the default dpi.
      double scale = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
      dpiX = r.be(at + 12, 2) * scale;
      dpiY = r.be(at + 14, 2) * scale;
    }
    // C4, C8 and CC lie within the range of frame markers but do not start a frame.
    bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && length >= 7)
      return sized("image/jpeg", pointsFromPixels(r.be(at + 7, 2), dpiX),
                   pointsFromPixels(r.be(at + 5, 2), dpiY));
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<ImageHeader> gif(const Reader &r) {
  if (!r.has(0, 10))
    return std::nullopt;
  return sized("image/gif", pointsFromPixels(r.le(6, 2), 0), pointsFromPixels(r.le(8, 2), 0));
}

std::optional<ImageHeader> bmp(const Reader &r) {
  if (!r.has(14, 4))
    return std::nullopt;
  std::uint32_t headerSize = r.le(14, 4);
  // The old 12-byte header has 16-bit extents and no resolution.
  if (headerSize == 12 && r.has(18, 4))
    return sized("image/bmp", pointsFromPixels(r.le(18, 2), 0), pointsFromPixels(r.le(20, 2), 0));
  if (headerSize < 40 || !r.has(14, 40))
    return std::nullopt;
  double width = static_cast<std::int32_t>(r.le(18, 4));
  // A negative height marks rows stored from the top down; its size still counts. A negative width
  // is left for sized to refuse.
  double height = std::fabs(static_cast<double>(static_cast<std::int32_t>(r.le(22, 4))));
  double dpiX = r.le(38, 4) * 0.0254, dpiY = r.le(42, 4) * 0.0254;
  return sized("image/bmp", pointsFromPixels(width, dpiX), pointsFromPixels(height, dpiY));
}

std::optional<ImageHeader> wmf(const Reader &r) {
  if (!r.has(0, 22))
    return std::nullopt;
  auto coordinate = [&](std::size_t at) { return static_cast<std::int16_t>(r.le(at, 2)); };
  double unitsPerInch = r.le(14, 2);
  if (unitsPerInch <= 0)
    return std::nullopt;
  // With 1440 units per inch, a box 2880 units wide gives 144 points.
  return sized("image/x-wmf", (coordinate(10) - coordinate(6)) * 72.0 / unitsPerInch,
               (coordinate(12) - coordinate(8)) * 72.0 / unitsPerInch);
}

std::optional<ImageHeader> emf(const Reader &r) {
  if (!r.has(0, 44))
    return std::nullopt;
  auto value = [&](std::size_t at) { return static_cast<std::int32_t>(r.le(at, 4)); };
  // The frame is in hundredths of a millimetre.
  double width = (static_cast<double>(value(32)) - value(24)) / 100.0 / 25.4 * 72.0;
  // Converted to double before subtracting, so extreme 32-bit coordinates cannot overflow. A
  // difference of 2540 is 25.4 mm, or 72 points.
  double height = (static_cast<double>(value(36)) - value(28)) / 100.0 / 25.4 * 72.0;
  return sized("image/x-emf", width, height);
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
  Reader r(bytes);
  if (r.startsWith(0, "\x89PNG\r\n\x1a\n", 8))
    return png(r);
  if (r.has(0, 2) && r.be(0, 2) == 0xFFD8)
    return jpeg(r);
  if (r.startsWith(0, "GIF87a", 6) || r.startsWith(0, "GIF89a", 6))
    return gif(r);
  if (r.startsWith(0, "BM", 2))
    return bmp(r);
  if (r.has(0, 4) && r.le(0, 4) == 0x9AC6CDD7u)
    return wmf(r);
  // A leading 1 is too common to identify a format, so the signature at offset 40 must match too.
  if (r.has(0, 44) && r.le(0, 4) == 1 && r.startsWith(40, " EMF", 4))
    return emf(r);
  return std::nullopt;
}

} // namespace host::word
