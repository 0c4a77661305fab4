#pragma once

// What the wizards' form views share: the margin around their controls and the width of the
// images their lists and trees show.
inline constexpr int kFormMargin = 5;
inline constexpr int kFormImageWidth = 16;
