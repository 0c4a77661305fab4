#pragma once

// The names the command editors show in their trees and grids for the command's own object and
// for an entry they could not resolve.
inline constexpr const char *kSelf = "Self";
inline constexpr const char *kInvalidItem = "Invalid";
