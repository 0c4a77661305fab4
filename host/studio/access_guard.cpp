#include "host/studio/access_guard.h"

#include <random>

namespace host::studio {

namespace fs = std::filesystem;

namespace {

bool isOwnAuthority(std::string_view authority, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return authority == "127.0.0.1" + suffix || authority == "localhost" + suffix;
}

bool isBelow(const fs::path &root, const fs::path &path) {
  auto rootPart = root.begin();
  auto part = path.begin();
  for (; rootPart != root.end(); ++rootPart, ++part) {
    if (rootPart->empty())
      continue; // a trailing separator
    if (part == path.end() || *part != *rootPart)
      return false;
  }
  return true;
}

} // namespace

std::string makeToken() {
  std::random_device source; // the kernel's random source
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 8; ++i) {
    unsigned value = source();
    for (int nibble = 0; nibble < 4; ++nibble, value >>= 4)
      token += kDigits[value & 15];
  }
  return token;
}

bool tokensMatch(std::string_view expected, std::string_view given) {
  // Every character is compared, so the time taken tells nothing of where they differ.
  if (expected.empty() || expected.size() != given.size())
    return false;
  unsigned difference = 0;
  for (std::size_t i = 0; i < expected.size(); ++i)
    difference |= static_cast<unsigned char>(expected[i]) ^ static_cast<unsigned char>(given[i]);
  return difference == 0;
}

bool hostIsOwn(std::string_view host, int port) { return isOwnAuthority(host, port); }

bool originIsOwn(std::string_view origin, int port) {
  constexpr std::string_view kScheme = "http://";
  if (origin.empty())
    return true;
  return origin.substr(0, kScheme.size()) == kScheme &&
         isOwnAuthority(origin.substr(kScheme.size()), port);
}

namespace {

// The asked place (relative to the root, or full) with every link on the way followed, when it
// holds no ".." and lies in the root.
std::optional<fs::path> followedBelow(const fs::path &root, std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  const fs::path asked(name);
  for (const fs::path &part : asked)
    if (part == "..")
      return std::nullopt;
  std::error_code error;
  const fs::path realRoot = fs::canonical(root, error);
  if (error)
    return std::nullopt;
  // A link anywhere on the way is followed before the folder is compared.
  const fs::path real = fs::weakly_canonical(realRoot / asked, error);
  if (error || !isBelow(realRoot, real))
    return std::nullopt;
  return real;
}

} // namespace

std::optional<fs::path> pathBelow(const fs::path &root, std::string_view relative) {
  if (fs::path(relative).is_absolute())
    return std::nullopt;
  return followedBelow(root, relative);
}

std::optional<fs::path> fullPathBelow(const fs::path &root, std::string_view full) {
  if (root.empty() || !fs::path(full).is_absolute())
    return std::nullopt;
  return followedBelow(root, full);
}

std::optional<std::string> relativeBelow(const fs::path &root, const fs::path &place) {
  std::error_code error;
  const fs::path realRoot = fs::weakly_canonical(root, error);
  const fs::path real = fs::weakly_canonical(place, error);
  if (error || !isBelow(realRoot, real))
    return std::nullopt;
  const std::string relative = real.lexically_relative(realRoot).generic_string();
  return relative == "." ? std::string() : relative;
}

} // namespace host::studio
