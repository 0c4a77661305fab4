// What the studio's server lets in: requests that carry its random token, name the studio itself
// as their Host and Origin (so that no other site and no rebound name reaches it), and paths of
// documents that lie below the folder the studio was started in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::studio {

// The request header in which the page sends the token.
inline constexpr char kTokenHeader[] = "X-Kivo-Token";

// A fresh random token: 32 hexadecimal digits from the system's random source.
[[nodiscard]] std::string makeToken();

// The token a request carries in its query ("token=") or in the studio's cookie.
[[nodiscard]] std::string tokenOfRequest(std::string_view queryToken,
                                         std::string_view cookieHeader);
[[nodiscard]] bool tokensMatch(std::string_view expected, std::string_view given);

// Host "127.0.0.1:PORT" or "localhost:PORT", exactly the studio's port.
[[nodiscard]] bool hostIsOwn(std::string_view host, int port);
// No Origin (a page's own navigation), or the studio's own origin.
[[nodiscard]] bool originIsOwn(std::string_view origin, int port);

// The file a page names below the start folder: relative, without "..", and still below it once
// symbolic links are followed. Nothing when the name leaves the folder.
[[nodiscard]] std::optional<std::filesystem::path> pathBelow(const std::filesystem::path &root,
                                                             std::string_view relative);

// The name of a place below the start folder as the page shows it (relative, with '/'): empty
// for the start folder itself, nothing for a place outside it.
[[nodiscard]] std::optional<std::string> relativeBelow(const std::filesystem::path &root,
                                                       const std::filesystem::path &place);

} // namespace host::studio
