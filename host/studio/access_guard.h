// What the studio's server lets in: requests that carry its random token in their head, name the
// studio itself as their Host and Origin (so that no other site and no rebound name reaches it),
// and paths of documents that lie below the folder the studio was started in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host::studio {

// A fresh random token: 32 hexadecimal digits from the system's random source.
[[nodiscard]] std::string makeToken();

// The request header that carries the token. Never a cookie, which a browser sends to every port
// of 127.0.0.1, so to any other local server too; the page keeps the token itself.
inline constexpr char kTokenHeader[] = "X-Kivo-Token";
// The request header that names the page a request comes from (the latest one takes the session).
inline constexpr char kPageHeader[] = "X-Kivo-Page";

[[nodiscard]] bool tokensMatch(std::string_view expected, std::string_view given);

// Host "127.0.0.1:PORT" or "localhost:PORT", exactly the studio's port.
[[nodiscard]] bool hostIsOwn(std::string_view host, int port);
// No Origin (a page's own navigation), or the studio's own origin.
[[nodiscard]] bool originIsOwn(std::string_view origin, int port);

// The file a page names below the start folder: relative, without "..", and still below it once
// symbolic links are followed. Nothing when the name leaves the folder.
[[nodiscard]] std::optional<std::filesystem::path> pathBelow(const std::filesystem::path &root,
                                                             std::string_view relative);

// A place named by its full path that lies in `root` (the folder itself or below it): without
// "..", and still there once symbolic links are followed. Nothing when the name leaves it.
[[nodiscard]] std::optional<std::filesystem::path> fullPathBelow(const std::filesystem::path &root,
                                                                 std::string_view full);

// A descriptor the value owns: closed with it.
class HeldDescriptor {
public:
  HeldDescriptor() = default;
  explicit HeldDescriptor(int fd) : fd_(fd) {}
  ~HeldDescriptor();
  HeldDescriptor(HeldDescriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  HeldDescriptor &operator=(HeldDescriptor &&other) noexcept;
  HeldDescriptor(const HeldDescriptor &) = delete;
  HeldDescriptor &operator=(const HeldDescriptor &) = delete;

  [[nodiscard]] int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // The name by which the kernel reaches what the descriptor holds, whatever became of the
  // folders on its way since it was opened.
  [[nodiscard]] std::string through() const;
  // The full name the place has now, links followed.
  [[nodiscard]] std::filesystem::path currentName() const;

private:
  int fd_ = -1;
};

// How a place is opened below a folder: by the kernel in one step (openat2, resolving beneath the
// folder's descriptor), or by a walk from that descriptor one name at a time, where the kernel
// has no openat2 and for a link that names a place below the folder by its full name.
enum class BelowRoad { Kernel, Walk };

// The folder at `path`, opened as a path only (O_PATH); an empty value when it is no folder.
[[nodiscard]] HeldDescriptor openFolder(const std::filesystem::path &path);

// What `relative` names below the folder held by `folder` (relative to it, without ".."; "." for
// the folder itself), opened as a path only (O_PATH), every link on the way followed and kept
// below the folder; nothing when the name leaves the folder or names nothing there.
[[nodiscard]] HeldDescriptor openBelow(int folder, std::string_view relative,
                                       BelowRoad road = BelowRoad::Kernel);

// A place below a folder, opened there: reading or writing it goes through the descriptor, so a
// folder on its way swapped for a link meanwhile changes nothing.
struct HeldPlace {
  HeldDescriptor held;        // the file to read, or the folder a file is saved in
  std::filesystem::path path; // its full name, as the person is told it
  std::string through;        // where the kernel reaches the file through the descriptor
};

// The file `relative` names below `root`, held to be read; nothing when it leaves the folder or
// is no file.
[[nodiscard]] std::optional<HeldPlace> fileBelow(const std::filesystem::path &root,
                                                 std::string_view relative,
                                                 BelowRoad road = BelowRoad::Kernel);
// The folder below `root` where the file `relative` names is to be saved, held, with the file's
// name in it (a link to a file below the folder is followed to the file it names); nothing when
// the name leaves the folder or its folder does not exist.
[[nodiscard]] std::optional<HeldPlace> saveBelow(const std::filesystem::path &root,
                                                 std::string_view relative,
                                                 BelowRoad road = BelowRoad::Kernel);

// The name of a place below the start folder as the page shows it (relative, with '/'): empty
// for the start folder itself, nothing for a place outside it.
[[nodiscard]] std::optional<std::string> relativeBelow(const std::filesystem::path &root,
                                                       const std::filesystem::path &place);

} // namespace host::studio
