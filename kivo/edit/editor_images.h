#pragma once

// The command editors' image lists hold images 16 pixels wide and grow three at a time.
inline constexpr int kImageWidth = 16;
inline constexpr int kImageGrowth = 3;
