// The natural size of a picture from its file header (PNG, JPEG, GIF, BMP), in points at the
// resolution the file declares (96 dpi when it declares none), as Word sizes inserted pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace host::word::docx {

struct ImageSize {
  double width = 0; // points
  double height = 0;
};

std::optional<ImageSize> imageSizeFromHeader(const std::uint8_t *data, std::size_t size);

} // namespace host::word::docx
