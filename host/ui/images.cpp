/*
 * Keeps a process-wide table of pictures and image lists, in which a picture is just a resource
 * id, a size and a kind. Loading reads a PNG header from the library's folder and files the result
 * under a new handle. Adding a picture to a list copies its file name and position, so the picture
 * can be deleted afterwards. The functions lock the table for each access, and as the lock is not
 * recursive, none may call another that locks while holding it. CImageList owns one list handle on
 * top of these functions.
 */
#include "host/ui/images.h"

#include "host/win32/resource_library.h"
#include "host/win32/string_resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace host::ui {
namespace {

struct Picture {
  UINT resourceId = 0;
  ImageSize size;
  // Decides both the file name's prefix and which delete function accepts the handle.
  bool icon = false;
};

// `count` must equal the number of sources; each function that changes one changes the other under
// the same lock.
struct ImageListRecord {
  ImageSize size;
  int grow = 0;
  int count = 0;
  std::vector<ImageSource> sources; // one per image
};

// One mutex guards both maps and the counter.
struct ImageTable {
  std::mutex mutex;
  std::map<std::uint32_t, Picture> pictures;
  std::map<HIMAGELIST, ImageListRecord> lists;
  // Shared by pictures and lists, so the two never have a handle in common and one passed for the
  // other is simply not found.
  std::uint32_t nextId = 0x20000;
};

ImageTable &images() {
  static ImageTable table;
  return table;
}

// Each thread has its own text. A successful load does not clear it, so it means something only
// right after a load returned 0.
thread_local std::string imageError;

// Reads four bytes, highest first, as PNG stores numbers: 00 00 01 90 gives 400. The casts to
// unsigned char keep a byte such as 0x90 from being sign-extended over the higher ones. The caller
// makes sure that `at` + 3 is within the bytes.
std::uint32_t readBits(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Every successful call makes a new handle, even for a picture loaded before, and each needs its
// own delete. The table is locked only after the file has been read, so slow reading holds up no
// other thread.
std::uint32_t loadPicture(host::win32::HINSTANCE module, UINT id, bool icon) {
  const auto *library = dynamic_cast<const host::win32::ResourceLibrary *>(module);
  const std::string name = (icon ? "icon" : "bitmap") + std::to_string(id) + ".png";
  if (library == nullptr || library->folder().empty()) {
    imageError = name + ": no resource library with a folder is loaded";
    return 0;
  }
  const std::filesystem::path path = library->folder() / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    imageError = path.string() + ": cannot be read";
    return 0;
  }
  // The header is all that is read: the signature and the IHDR chunk.
  char header[24] = {};
  // A file shorter than 24 bytes is not caught here: gcount passes on what was really read, and
  // readPngSize refuses it.
  in.read(header, sizeof header);
  std::string error;
  std::optional<ImageSize> size =
      readPngSize(std::string_view(header, static_cast<std::size_t>(in.gcount())), error);
  if (!size) {
    imageError = path.string() + ": " + error;
    return 0;
  }
  auto &table = images();
  std::lock_guard guard(table.mutex);
  const std::uint32_t handle = table.nextId++;
  table.pictures[handle] = {id, *size, icon};
  return handle;
}

// Must build the same name as loadPicture, since image lists report it as the file an image came
// from.
std::string fileOf(const Picture &picture) {
  return (picture.icon ? "icon" : "bitmap") + std::to_string(picture.resourceId) + ".png";
}

// Returns a copy, which stays usable once the lock is released. A handle of the other kind counts
// as unknown.
std::optional<Picture> pictureOf(std::uint32_t handle, bool icon) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.pictures.find(handle);
  if (found == table.pictures.end() || found->second.icon != icon)
    return std::nullopt;
  return found->second;
}

// An icon handle given to DeleteObject, or a bitmap handle to DestroyIcon, deletes nothing and
// gives false.
bool deletePicture(std::uint32_t handle, bool icon) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.pictures.find(handle);
  if (found == table.pictures.end() || found->second.icon != icon)
    return false;
  table.pictures.erase(found);
  return true;
}

} // namespace

// The length is checked first, so all reads below stay inside the 24 bytes: 8 of signature, 4 of
// chunk length, 4 of chunk type, then width and height.
std::optional<ImageSize> readPngSize(std::string_view bytes, std::string &error) {
  static constexpr std::string_view signature("\x89PNG\r\n\x1A\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != signature) {
    error = "not a PNG file";
    return std::nullopt;
  }
  // A header chunk always holds 13 bytes of data; its length comes before its type.
  if (readBits(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
    error = "the PNG file does not start with its header chunk";
    return std::nullopt;
  }
  const std::uint32_t width = readBits(bytes, 16);
  const std::uint32_t height = readBits(bytes, 20);
  // PNG allows up to 2^31 - 1; pictures of the user interface stay far below 32768.
  if (width == 0 || height == 0 || width > 32767 || height > 32767) {
    error = "the PNG size " + std::to_string(width) + " x " + std::to_string(height) +
            " is not 1 to 32767 pixels each way";
    return std::nullopt;
  }
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

HBITMAP LoadBitmap(host::win32::HINSTANCE module, UINT id) {
  return loadPicture(module, id, false);
}

HICON LoadIcon(host::win32::HINSTANCE module, UINT id) { return loadPicture(module, id, true); }

const std::string &LastImageError() { return imageError; }

// Takes icons too; as handles are unique, at most one of the two lookups succeeds.
std::optional<ImageSize> GetBitmapSize(HBITMAP bitmap) {
  std::optional<Picture> picture = pictureOf(bitmap, false);
  if (!picture)
    picture = pictureOf(bitmap, true);
  return picture ? std::optional<ImageSize>(picture->size) : std::nullopt;
}

UINT GetImageResourceId(std::uint32_t image) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.pictures.find(image);
  return found == table.pictures.end() ? 0 : found->second.resourceId;
}

std::string GetImageFileName(std::uint32_t image) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.pictures.find(image);
  return found == table.pictures.end() ? std::string() : fileOf(found->second);
}

bool DeleteObject(HBITMAP bitmap) { return deletePicture(bitmap, false); }

bool DestroyIcon(HICON icon) { return deletePicture(icon, true); }

// Of the settings only the size and `grow` are kept, and the list starts empty whatever `initial`
// says.
HIMAGELIST ImageList_Create(int cx, int cy, UINT, int, int grow) {
  if (cx <= 0 || cy <= 0)
    return 0;
  auto &table = images();
  std::lock_guard guard(table.mutex);
  const HIMAGELIST list = table.nextId++;
  table.lists[list] = {{cx, cy}, grow, 0, {}};
  return list;
}

HIMAGELIST ImageList_LoadBitmap(host::win32::HINSTANCE module, UINT bitmapId, int cx, int grow,
                                COLORREF mask) {
  const HBITMAP bitmap = LoadBitmap(module, bitmapId);
  if (bitmap == 0)
    return 0;
  // The handle was made just above, so the size is there. Its height becomes the list's, which
  // lets the strip pass the height check when it is added.
  const ImageSize size = *GetBitmapSize(bitmap);
  const HIMAGELIST list = ImageList_Create(cx, size.height, ILC_COLOR24 | ILC_MASK, 0, grow);
  ImageList_AddMasked(list, bitmap, mask);
  // The list has its own copy of the file name and offsets, so the bitmap is no longer needed.
  DeleteObject(bitmap);
  return list;
}

// The picture is looked up before the table is locked, because pictureOf takes the same lock. A
// strip 100 wide in a list 16 wide adds 6 images; with 3 there already, the result is 3 and the
// count becomes 9.
int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP) {
  std::optional<Picture> picture = pictureOf(bitmap, false);
  if (!picture)
    picture = pictureOf(bitmap, true);
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  if (!picture || found == table.lists.end() || picture->size.height != found->second.size.height)
    return -1;
  // A strip gives one image per full width; a remainder narrower than an image is dropped.
  const int added = picture->size.width / found->second.size.width;
  // The picture is narrower than a single image.
  if (added == 0)
    return -1;
  const int first = found->second.count;
  found->second.count += added;
  // Offsets count from 0 within each strip, not within the list.
  for (int offset = 0; offset < added; ++offset)
    found->second.sources.push_back({fileOf(*picture), offset});
  return first;
}

// The mask colour has no effect, as only sizes and sources are kept.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF) {
  return ImageList_Add(list, bitmap, 0);
}

// An icon is one image whatever its size, so its offset is 0. An index equal to the count is
// refused; adding takes -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
  const std::optional<Picture> picture = pictureOf(icon, true);
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  if (!picture || found == table.lists.end() || index < -1 || index >= found->second.count)
    return -1;
  ImageListRecord &record = found->second;
  if (index >= 0) {
    record.sources[static_cast<std::size_t>(index)] = {fileOf(*picture), 0};
    return index;
  }
  record.sources.push_back({fileOf(*picture), 0});
  // The old count is the new image's index.
  return record.count++;
}

// Images after the removed one move down: without image 1, the old image 2 becomes 1, so indexes
// kept elsewhere go stale.
bool ImageList_Remove(HIMAGELIST list, int index) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  if (found == table.lists.end() || index < -1 || index >= found->second.count)
    return false;
  ImageListRecord &record = found->second;
  if (index == -1)
    record.sources.clear();
  else
    record.sources.erase(record.sources.begin() + index);
  record.count = static_cast<int>(record.sources.size());
  return true;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  return found == table.lists.end() ? 0 : found->second.count;
}

// For an unknown list both outputs stay untouched; neither pointer may be null.
bool ImageList_GetIconSize(HIMAGELIST list, int *cx, int *cy) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  if (found == table.lists.end())
    return false;
  *cx = found->second.size.width;
  *cy = found->second.size.height;
  return true;
}

std::vector<ImageSource> ImageList_GetSources(HIMAGELIST list) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  auto found = table.lists.find(list);
  return found == table.lists.end() ? std::vector<ImageSource>() : found->second.sources;
}

// Gives false for an unknown list, so a second call with the same handle does nothing.
bool ImageList_Destroy(HIMAGELIST list) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  return table.lists.erase(list) > 0;
}

bool IsImageList(HIMAGELIST list) {
  auto &table = images();
  std::lock_guard guard(table.mutex);
  return table.lists.contains(list);
}

// The old list goes first, so the wrapper never owns two; if creation fails it is left with none.
bool CImageList::Create(int cx, int cy, UINT flags, int initial, int grow) {
  DeleteImageList();
  list_ = ImageList_Create(cx, cy, flags, initial, grow);
  return list_ != 0;
}

bool CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  DeleteImageList();
  list_ = ImageList_LoadBitmap(host::win32::GetResourceHandle(), bitmapId, cx, grow, mask);
  return list_ != 0;
}

// The handle is zeroed as it is handed over, so a repeated call, or the destructor after it,
// destroys nothing twice.
bool CImageList::DeleteImageList() {
  return list_ != 0 && ImageList_Destroy(std::exchange(list_, 0));
}

} // namespace host::ui
