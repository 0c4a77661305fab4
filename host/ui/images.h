// Bitmaps, icons and image lists. Pictures are PNG files beside the resource library, named by
// their id ("bitmap413.png", "icon403.png"); only their size is read, since nothing here draws.
// An image list holds images of one size: a bitmap added to it gives as many images as its
// width holds (a strip), an icon one. Handles are ids that are never reused, so a test can tell
// which list a control holds.
#pragma once

#include "host/ui/window_messages.h"
#include "host/win32/resource_module.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::ui {

using HBITMAP = std::uint32_t;
using HICON = std::uint32_t;
using HIMAGELIST = std::uint32_t;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

struct ImageSize {
  int width = 0;
  int height = 0;
  bool operator==(const ImageSize &) const = default;
};

// The size in a PNG file's header; nothing, with `error` saying why, when the bytes are no PNG.
[[nodiscard]] std::optional<ImageSize> readPngSize(std::string_view bytes, std::string &error);

// The picture of that id in the module's folder; 0 when there is none or it is no PNG (the
// reason is kept for LastImageError).
HBITMAP LoadBitmap(host::win32::HINSTANCE module, UINT id);
HICON LoadIcon(host::win32::HINSTANCE module, UINT id);
[[nodiscard]] const std::string &LastImageError();
[[nodiscard]] std::optional<ImageSize> GetBitmapSize(HBITMAP bitmap);
// The resource id a bitmap or icon was loaded from.
[[nodiscard]] UINT GetImageResourceId(std::uint32_t image);
// The file a bitmap or icon was read from ("bitmap131.png"); empty for an unknown handle.
[[nodiscard]] std::string GetImageFileName(std::uint32_t image);
bool DeleteObject(HBITMAP bitmap);
bool DestroyIcon(HICON icon);

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// A list of images `cx` wide cut from the bitmap of that id; 0 when the bitmap is missing.
HIMAGELIST ImageList_LoadBitmap(host::win32::HINSTANCE module, UINT bitmapId, int cx, int grow,
                                COLORREF mask);
// The index of the first image added; -1 when the list or bitmap is unknown or the bitmap's
// height differs from the list's.
int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
// Adds (index -1) or replaces an image with an icon; the index, or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
bool ImageList_Remove(HIMAGELIST list, int index); // -1 removes all
[[nodiscard]] int ImageList_GetImageCount(HIMAGELIST list);
bool ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy);

// Where an image of a list was cut from: the picture's file and the image's place in it,
// counted in images of the list's width.
struct ImageSource {
  std::string file;
  int offset = 0;
  bool operator==(const ImageSource &) const = default;
};
// The source of each image of the list, by index; empty for an unknown list.
[[nodiscard]] std::vector<ImageSource> ImageList_GetSources(HIMAGELIST list);
bool ImageList_Destroy(HIMAGELIST list);
[[nodiscard]] bool IsImageList(HIMAGELIST list);

// The MFC wrapper: owns its list and destroys it with itself.
class CImageList {
public:
  CImageList() = default;
  CImageList(const CImageList &) = delete;
  CImageList &operator=(const CImageList &) = delete;
  ~CImageList() { DeleteImageList(); }

  bool Create(int cx, int cy, UINT flags, int initial, int grow);
  // From the current resource library's bitmap.
  bool Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  int Add(HBITMAP bitmap, COLORREF mask) { return ImageList_AddMasked(list_, bitmap, mask); }
  int Add(HICON icon) { return ImageList_ReplaceIcon(list_, -1, icon); }
  [[nodiscard]] int GetImageCount() const { return ImageList_GetImageCount(list_); }
  [[nodiscard]] HIMAGELIST GetSafeHandle() const { return list_; }
  bool DeleteImageList();

private:
  HIMAGELIST list_ = 0;
};

} // namespace host::ui
