// The tab control: a row of tabs, one of them chosen. Choosing by program tells nobody; a click
// asks the parent first (TCN_SELCHANGING, which may refuse) and tells it after (TCN_SELCHANGE).
#include "host/ui/common_controls.h"
#include "host/ui/control_classes.h"

#include <cstring>
#include <utility>
#include <vector>

namespace host::ui {
namespace {

// Keeps a row of tabs with their text, image and data, and the index of the chosen one, and
// answers the TCM messages on them. TabProc looks up the window's TabData and checks the index
// before touching a tab; inserting and deleting shift the chosen index along with the tabs. Mouse
// presses go from tabAtPoint to ClickTab, which asks and tells the parent. Tab positions are not
// stored but worked out from the text widths each time.
struct Tab {
  std::string text;
  int image = -1;
  LPARAM data = 0;
};

struct TabData : ClassData {
  std::vector<Tab> tabs;
  // -1 while there are no tabs; the first insertion makes it 0.
  int current = -1;
  HIMAGELIST images = 0;
};

// Adds up the widths of the tabs to the left, each its text plus 16, so index must name an
// existing tab. Text widths of 30 and 40 put the second tab at 46 to 102.
RECT tabRect(const TabData &data, int index) {
  int left = 0;
  for (int i = 0; i < index; ++i)
    left += TextWidth(data.tabs[static_cast<std::size_t>(i)].text) + 16;
  return {left, 0, left + TextWidth(data.tabs[static_cast<std::size_t>(index)].text) + 16,
          TAB_HEIGHT};
}

int tabAtPoint(const TabData &data, POINT point) {
  for (int i = 0; i < static_cast<int>(data.tabs.size()); ++i) {
    RECT rect = tabRect(data, i);
    // Right and bottom edges are outside, so a point on the border of two tabs belongs to the
    // right-hand one.
    if (point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
        point.y < rect.bottom)
      return i;
  }
  return -1;
}

void copyItem(const Tab &tab, TCITEM &item) {
  if (item.mask & TCIF_TEXT)
    CopyText(tab.text, item.pszText, item.cchTextMax);
  if (item.mask & TCIF_IMAGE)
    item.iImage = tab.image;
  if (item.mask & TCIF_PARAM)
    item.lParam = tab.data;
}

// Fields not named in the mask keep their values, which lets the same function fill a new Tab and
// change an existing one.
void setItem(Tab &tab, const TCITEM &item) {
  if ((item.mask & TCIF_TEXT) && item.pszText != nullptr)
    tab.text = item.pszText;
  if (item.mask & TCIF_IMAGE)
    tab.image = item.iImage;
  if (item.mask & TCIF_PARAM)
    tab.data = item.lParam;
}

} // namespace

void ClickTab(HWND window, int index) {
  auto &data = ClassDataOf<TabData>(window);
  // A click beside the tabs arrives here as -1 and is dropped, as is a click on the chosen tab.
  if (index < 0 || index >= static_cast<int>(data.tabs.size()) || index == data.current)
    return;
  NMHDR header;
  if (SendNotify(window, TCN_SELCHANGING, header) != 0)
    return;
  // The parent's handler may have destroyed the window, so its state is looked up afresh instead
  // of using the earlier reference.
  if (!IsWindow(window))
    return;
  ClassDataOf<TabData>(window).current = index;
  SendNotify(window, TCN_SELCHANGE, header);
}

LRESULT TabProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TabData &data = ClassDataOf<TabData>(window);
  const int count = static_cast<int>(data.tabs.size());
  const int index = static_cast<int>(wParam);
  const bool valid = index >= 0 && index < count;
  switch (message) {
  case TCM_INSERTITEM: {
    const auto *item = reinterpret_cast<const TCITEM *>(lParam);
    if (item == nullptr || index < 0)
      return -1;
    // An index past the end appends: 7 with three tabs becomes 3.
    const int at = std::min(index, count);
    Tab tab;
    setItem(tab, *item);
    data.tabs.insert(data.tabs.begin() + at, tab);
    // The same tab stays chosen: with current 1, an insertion at 1 pushes it to 2.
    if (data.current == -1)
      data.current = 0;
    else if (at <= data.current)
      ++data.current;
    return at;
  }
  case TCM_DELETEITEM:
    if (!valid)
      return 0;
    data.tabs.erase(data.tabs.begin() + index);
    // count is the number before the erase. Of three tabs with the last chosen (2), deleting it
    // gives 1; deleting the only tab gives -1. Deleting a chosen tab in the middle leaves the
    // index, so the next tab takes its place.
    if (index < data.current || data.current >= count - 1)
      --data.current;
    return 1;
  case TCM_DELETEALLITEMS:
    data.tabs.clear();
    data.current = -1;
    return 1;
  case TCM_GETITEMCOUNT:
    return count;
  case TCM_GETITEM:
    if (!valid || lParam == 0)
      return 0;
    copyItem(data.tabs[static_cast<std::size_t>(index)], *reinterpret_cast<TCITEM *>(lParam));
    return 1;
  case TCM_SETITEM:
    if (!valid || lParam == 0)
      return 0;
    setItem(data.tabs[static_cast<std::size_t>(index)], *reinterpret_cast<const TCITEM *>(lParam));
    return 1;
  case TCM_GETITEMRECT:
    if (!valid || lParam == 0)
      return 0;
    *reinterpret_cast<RECT *>(lParam) = tabRect(data, index);
    return 1;
  case TCM_GETCURSEL:
    return data.current;
  case TCM_SETCURSEL: {
    if (!valid)
      return -1;
    return std::exchange(data.current, index);
  }
  case TCM_HITTEST: {
    auto *info = reinterpret_cast<TCHITTESTINFO *>(lParam);
    if (info == nullptr)
      return -1;
    const int hit = tabAtPoint(data, info->pt);
    info->flags = hit < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
    return hit;
  }
  case TCM_SETIMAGELIST:
    return std::exchange(data.images, static_cast<HIMAGELIST>(lParam));
  case TCM_GETIMAGELIST:
    return data.images;
  case WM_LBUTTONDOWN:
    ClickTab(window, tabAtPoint(data, PointOf(lParam)));
    return 0;
  default:
    return DefWindowProc(window, message, wParam, lParam);
  }
}

int CTabCtrl::InsertItem(int index, const std::string &text, int image) {
  TCITEM item;
  // A negative image leaves its mask bit out, so the tab keeps the default of -1.
  item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
  item.pszText = const_cast<char *>(text.c_str());
  item.iImage = image;
  return static_cast<int>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(index),
                                      reinterpret_cast<LPARAM>(&item)));
}

std::string GetTabText(HWND tabs, int index) {
  // Zeroed, so that an index the control refuses gives an empty string.
  char buffer[1024] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

} // namespace host::ui
