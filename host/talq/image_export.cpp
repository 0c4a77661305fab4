// Images: the stored picture of an artifact written where the request asks, under the
// extension of the format written, with the answer saying where and how big.
#include "host/talq/image_request.h"
#include "host/talq/server_objects.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

namespace host::talq {

namespace {

std::string property(const PropertyGroups &groups, const std::string &group,
                     const std::string &key) {
  const auto found = groups.find(group);
  if (found == groups.end())
    return {};
  const auto value = found->second.find(key);
  return value == found->second.end() ? std::string() : value->second;
}

// A decimal count of thousandths of an inch from a size in units per inch; nothing when the
// texts are no such numbers.
std::optional<long long> thousandths(const std::string &size, const std::string &units) {
  char *end = nullptr;
  const long long value = std::strtoll(size.c_str(), &end, 10);
  if (size.empty() || *end != '\0' || value < 0 ||
      value > std::numeric_limits<long long>::max() / 1000)
    return std::nullopt;
  const long long perInch = std::strtoll(units.c_str(), &end, 10);
  if (units.empty() || *end != '\0' || perInch <= 0)
    return std::nullopt;
  return value * 1000 / perInch;
}

} // namespace

std::string exportImage(Container &container, const ArtifactRow &artifact, TALQImageFormat *format,
                        const std::string &request) {
  PropertyGroups asked;
  try {
    asked = parsePropertyText(request);
  } catch (const StoreError &error) {
    failWith(E_INVALIDARG, error.what());
  }
  const std::string path = property(asked, "File", "Path");
  if (path.empty())
    failWith(E_INVALIDARG, "The image request names no file (File, Path).");

  std::optional<ImageRow> image;
  if (format != nullptr) {
    const std::string name = nameOf(format);
    image = container.store().image(artifact.id, name);
    if (!image)
      failWith(E_FAIL,
               "The artifact \"" + artifact.name + "\" has no image in the format " + name + ".");
  } else {
    image = container.store().firstImage(artifact.id);
    if (!image)
      failWith(E_FAIL, "The artifact \"" + artifact.name + "\" has no image.");
  }

  // The file gets the extension of the format written, whatever the request's name ends in.
  std::string extension;
  for (const char c : image->format)
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::filesystem::path written(path);
  written.replace_extension(extension);
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out.write(image->data.data(), static_cast<std::streamsize>(image->data.size()));
    if (!out.flush())
      failWith(E_FAIL, "The image file \"" + written.string() + "\" cannot be written.");
  }

  const std::string units = property(asked, "Format", "UnitsPerInch");
  const auto width = thousandths(property(asked, "Format", "Width"), units);
  const auto height = thousandths(property(asked, "Format", "Height"), units);
  PropertyGroups answer;
  answer["File"]["Path"] = written.string();
  answer["Format"]["UnitsPerInch"] = "1000";
  answer["Format"]["Width"] = std::to_string(width && height ? *width : image->width);
  answer["Format"]["Height"] = std::to_string(width && height ? *height : image->height);
  return formatPropertyText(answer);
}

} // namespace host::talq
