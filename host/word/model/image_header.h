// The natural size of a picture, read from its image header (PNG, JPEG, GIF, BMP, WMF with a
// placeable header, EMF). Picture bytes come from outside: every read is bounds-checked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host::word {

struct ImageHeader {
  std::string contentType; // "image/png" and the like
  double widthPoints = 0;
  double heightPoints = 0;
};

// Nothing when the bytes are not a picture of a known kind or its header is cut short.
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);

} // namespace host::word
