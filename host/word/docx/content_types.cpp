#include "host/word/docx/content_types.h"

#include <algorithm>
#include <cctype>

namespace host::word::docx {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string extensionOf(const std::string &partName) {
  const auto dot = partName.rfind('.');
  const auto slash = partName.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  return lower(partName.substr(dot + 1));
}

} // namespace

std::string ContentTypes::typeOf(const std::string &partName) const {
  for (const auto &[name, type] : overrides_)
    if (lower(name) == lower(partName))
      return type;
  const std::string extension = extensionOf(partName);
  for (const auto &[ext, type] : defaults_)
    if (lower(ext) == extension)
      return type;
  return {};
}

void ContentTypes::setDefault(const std::string &extension, const std::string &type) {
  for (auto &entry : defaults_)
    if (lower(entry.first) == lower(extension)) {
      entry.second = type;
      return;
    }
  defaults_.emplace_back(extension, type);
}

void ContentTypes::setOverride(const std::string &partName, const std::string &type) {
  for (auto &entry : overrides_)
    if (lower(entry.first) == lower(partName)) {
      entry.second = type;
      return;
    }
  overrides_.emplace_back(partName, type);
}

void ContentTypes::removeOverride(const std::string &partName) {
  std::erase_if(overrides_,
                [&](const auto &entry) { return lower(entry.first) == lower(partName); });
}

std::string imageContentType(const std::string &extension) {
  const std::string ext = lower(extension);
  if (ext == "png")
    return "image/png";
  if (ext == "jpg" || ext == "jpeg")
    return "image/jpeg";
  if (ext == "gif")
    return "image/gif";
  if (ext == "bmp")
    return "image/bmp";
  if (ext == "tif" || ext == "tiff")
    return "image/tiff";
  if (ext == "wmf")
    return "image/x-wmf";
  if (ext == "emf")
    return "image/x-emf";
  if (ext == "svg")
    return "image/svg+xml";
  return {};
}

} // namespace host::word::docx
