// What the studio's server lets in: requests that carry its random token in their head, name the
// studio itself as their Host and Origin (so that no other site and no rebound name reaches it),
// and paths of documents that lie below the folder the studio was started in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// The name of a place below the start folder as the page shows it (relative, with '/'): empty
// for the start folder itself, nothing for a place outside it.
[[nodiscard]] std::optional<std::string> relativeBelow(const std::filesystem::path &root,
                                                       const std::filesystem::path &place);

} // namespace host::studio
