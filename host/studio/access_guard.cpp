#include "host/studio/access_guard.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <linux/openat2.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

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
  // A link anywhere on the way is followed before the folder is compared. A last name too long
  // for any file is nothing to follow: the place is its folder's, and using it tells the length.
  fs::path real = fs::weakly_canonical(realRoot / asked, error);
  if (error == std::errc::filename_too_long) {
    error.clear();
    real = fs::weakly_canonical(realRoot / asked.parent_path(), error) / asked.filename();
  }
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

HeldDescriptor::~HeldDescriptor() {
  if (fd_ >= 0)
    ::close(fd_);
}

HeldDescriptor &HeldDescriptor::operator=(HeldDescriptor &&other) noexcept {
  if (this != &other) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

namespace {

std::string throughDescriptor(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

fs::path currentNameOf(int fd) {
  std::error_code error;
  fs::path name = fs::read_symlink(throughDescriptor(fd), error);
  return error ? fs::path() : name;
}

} // namespace

std::string HeldDescriptor::through() const { return throughDescriptor(fd_); }

fs::path HeldDescriptor::currentName() const { return currentNameOf(fd_); }

namespace {

// Past this many links a name is taken for a loop, as the kernel takes it.
constexpr int kMostLinks = 40;

HeldDescriptor openAt(int at, const char *name, int flags) {
  int fd;
  do
    fd = ::openat(at, name, flags | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return HeldDescriptor(fd);
}

// A name the page may give for a place below a folder: relative, without "..".
bool isPlainRelative(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos)
    return false;
  for (const fs::path &part : fs::path(name))
    if (part == "..")
      return false;
  return true;
}

std::deque<std::string> namesOf(std::string_view path) {
  std::deque<std::string> names;
  for (const fs::path &part : fs::path(path))
    if (!part.empty() && part != "." && part != "/")
      names.push_back(part.string());
  return names;
}

// Where a walk stands: the folders entered below the held one, which it does not own.
class Walk {
public:
  explicit Walk(int folder) : folder_(folder) {}
  [[nodiscard]] int here() const { return entered_.empty() ? folder_ : entered_.back().get(); }
  void enter(HeldDescriptor folder) { entered_.push_back(std::move(folder)); }
  // False at the held folder: ".." would leave it.
  bool up() {
    if (entered_.empty())
      return false;
    entered_.pop_back();
    return true;
  }
  void toTop() { entered_.clear(); }
  [[nodiscard]] HeldDescriptor hereAgain() const {
    return openAt(here(), ".", O_PATH | O_DIRECTORY);
  }

private:
  int folder_;
  std::vector<HeldDescriptor> entered_;
};

// Puts the target of the link a walk met before the names it has left: a relative target is
// walked from where the walk stands, a full one from the held folder, when it lies in it. False
// for a target that names a place elsewhere.
bool followLink(int link, int folder, Walk &walk, std::deque<std::string> &left) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(link, "", target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) == target.size())
    return false;
  target.resize(static_cast<std::size_t>(length));
  if (target.front() == '/') {
    const std::string top = currentNameOf(folder);
    if (top.empty() || (target != top && !target.starts_with(top == "/" ? top : top + "/")))
      return false;
    target.erase(0, top.size());
    walk.toTop();
  }
  std::deque<std::string> names = namesOf(target);
  left.insert(left.begin(), names.begin(), names.end());
  return true;
}

// The place after the walk of `relative` from the folder, each step opened from the one before,
// never by a full name. With `toFolder` the walk stops at the last name, once the links it names
// are followed: it answers the folder that name is in and the name, which need not exist yet.
struct WalkEnd {
  HeldDescriptor held;
  std::string last;
};

std::optional<WalkEnd> walkBelow(int folder, std::string_view relative, bool toFolder) {
  Walk walk(folder);
  std::deque<std::string> left = namesOf(relative);
  int links = 0;
  while (!left.empty()) {
    std::string name = std::move(left.front());
    left.pop_front();
    if (name == "..") {
      if (!walk.up())
        return std::nullopt;
      continue;
    }
    HeldDescriptor step = openAt(walk.here(), name.c_str(), O_PATH | O_NOFOLLOW);
    if (!step) {
      if (toFolder && left.empty() && errno == ENOENT)
        return WalkEnd{walk.hereAgain(), std::move(name)};
      return std::nullopt;
    }
    struct stat info {};
    if (::fstat(step.get(), &info) != 0)
      return std::nullopt;
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMostLinks || !followLink(step.get(), folder, walk, left))
        return std::nullopt;
      continue;
    }
    if (left.empty())
      return toFolder ? WalkEnd{walk.hereAgain(), std::move(name)} : WalkEnd{std::move(step), {}};
    if (!S_ISDIR(info.st_mode))
      return std::nullopt;
    walk.enter(std::move(step));
  }
  // The name ended at a folder: no file is saved as that.
  if (toFolder)
    return std::nullopt;
  return WalkEnd{walk.hereAgain(), {}};
}

// The kernel's own walk beneath the folder. `walkInstead` is set where the walk decides: a kernel
// without openat2 (or a filter that forbids it), and a link the kernel refuses beneath a folder
// (a full name) that may still lie in it.
HeldDescriptor kernelBelow(int folder, std::string_view relative, bool &walkInstead) {
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const std::string name(relative);
  long fd;
  do
    fd = ::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how);
  while (fd < 0 && errno == EINTR);
  walkInstead = fd < 0 && (errno == ENOSYS || errno == EPERM || errno == E2BIG || errno == EINVAL ||
                           errno == EXDEV);
  return HeldDescriptor(static_cast<int>(fd));
}

bool isKind(const HeldDescriptor &held, mode_t kind) {
  struct stat info {};
  return held && ::fstat(held.get(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

} // namespace

HeldDescriptor openFolder(const fs::path &path) {
  return openAt(AT_FDCWD, path.c_str(), O_PATH | O_DIRECTORY);
}

HeldDescriptor openBelow(int folder, std::string_view relative, BelowRoad road) {
  if (!isPlainRelative(relative))
    return {};
  if (road == BelowRoad::Kernel) {
    bool walkInstead = false;
    HeldDescriptor held = kernelBelow(folder, relative, walkInstead);
    if (held || !walkInstead)
      return held;
  }
  auto end = walkBelow(folder, relative, false);
  return end ? std::move(end->held) : HeldDescriptor();
}

std::optional<HeldPlace> fileBelow(const fs::path &root, std::string_view relative,
                                   BelowRoad road) {
  const HeldDescriptor top = openFolder(root);
  if (!top)
    return std::nullopt;
  HeldDescriptor file = openBelow(top.get(), relative, road);
  if (!isKind(file, S_IFREG))
    return std::nullopt;
  HeldPlace place{std::move(file), {}, {}};
  place.path = place.held.currentName();
  place.through = place.held.through();
  return place;
}

std::optional<HeldPlace> saveBelow(const fs::path &root, std::string_view relative,
                                   BelowRoad road) {
  if (!isPlainRelative(relative) || relative.back() == '/')
    return std::nullopt;
  const HeldDescriptor top = openFolder(root);
  if (!top)
    return std::nullopt;
  const fs::path asked(relative);
  std::string leaf = asked.filename().string();
  HeldDescriptor folder;
  if (leaf == ".")
    return std::nullopt;
  if (road == BelowRoad::Kernel) {
    const std::string parent = asked.parent_path().string();
    folder = openBelow(top.get(), parent.empty() ? "." : parent, road);
    if (!folder)
      return std::nullopt;
    struct stat info {};
    // A link to a file below the folder saves that file, as before: the walk follows it.
    if (::fstatat(folder.get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode))
      folder = HeldDescriptor();
  }
  if (!folder) {
    auto end = walkBelow(top.get(), relative, true);
    if (!end)
      return std::nullopt;
    folder = std::move(end->held);
    leaf = std::move(end->last);
  }
  if (!isKind(folder, S_IFDIR))
    return std::nullopt;
  HeldPlace place{std::move(folder), {}, {}};
  place.path = place.held.currentName() / leaf;
  place.through = place.held.through() + "/" + leaf;
  return place;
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
