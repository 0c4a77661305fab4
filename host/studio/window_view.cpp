/*
 * Turns a WindowRecord tree into the JSON the page draws. The view is built from the outside in:
 * first the fields shared by every kind of window, then those that depend on the kind or on what
 * the record holds, and last the child windows by recursion, so the JSON nests as the windows do.
 * Small helpers shape the nested parts, such as tree items, toolbar buttons and image lists. No
 * state is kept between calls, but image sizes and picture names are looked up in host::ui while
 * the view is built.
 */
#include "host/studio/window_view.h"

#include "host/ui/images.h"
#include "host/ui/window_system.h"

namespace host::studio {

using host::ui::SnapshotItem;
using host::ui::WindowRecord;
using nlohmann::json;

namespace {

// Writes the key only when the state is on, so a reader must take a missing key as false.
void flag(json &shown, const char *name, bool on) {
  if (on)
    shown[name] = true;
}

json itemView(const SnapshotItem &item) {
  json shown = {{"text", item.text}};
  // A single cell is left out, since "text" is always sent; an item with three cells sends all
  // three.
  if (item.cells.size() > 1)
    shown["cells"] = item.cells;
  if (item.selected)
    shown["selected"] = true;
  if (item.hasChildren)
    shown["branch"] = true;
  // Children travel only with an expanded item. A collapsed one that has some gets "branch" alone,
  // while an expanded one gets a "children" array even when it is empty.
  if (item.expanded) {
    shown["open"] = true;
    json children = json::array();
    for (const SnapshotItem &child : item.children)
      children.push_back(itemView(child));
    shown["children"] = std::move(children);
  }
  if (item.dropTarget)
    shown["dropTarget"] = true;
  // The test is for presence, not value, so an image of 0 is still written.
  if (item.image)
    shown["image"] = *item.image;
  return shown;
}

// An image list as the page cuts its pictures: the images' size and, for each image, the
// picture file and the image's place in it.
json imageListView(host::ui::HIMAGELIST list) {
  int width = 0;
  int height = 0;
  // When the size cannot be read the result is null, so the window's "imageList" key is then
  // present but null.
  if (!host::ui::ImageList_GetIconSize(list, &width, &height))
    return nullptr;
  json images = json::array();
  for (const host::ui::ImageSource &source : host::ui::ImageList_GetSources(list))
    images.push_back({source.file, source.offset});
  return {{"width", width}, {"height", height}, {"images", std::move(images)}};
}

json toolbarButtons(const WindowRecord &record) {
  json buttons = json::array();
  for (const host::ui::SnapshotToolbarButton &button : record.buttons) {
    // A separator keeps its place in the array, so the order of the buttons is that of the record.
    if (button.separator) {
      buttons.push_back({{"separator", true}});
      continue;
    }
    json shown = {{"command", button.command}, {"image", button.image}, {"tip", button.tip}};
    flag(shown, "checked", button.checked);
    flag(shown, "disabled", !button.enabled);
    flag(shown, "hidden", button.hidden);
    buttons.push_back(std::move(shown));
  }
  return buttons;
}

// A grid's header is a child window, hidden when the grid shows no column titles.
int headerHeight(const WindowRecord &grid) {
  // The first header child decides: a visible one 24 high gives 24, a hidden one gives 0, as does
  // a grid without a header.
  for (const WindowRecord &child : grid.children)
    if (child.className == host::ui::WC_HEADER)
      return child.visible ? child.rect.height() : 0;
  return 0;
}

} // namespace

json windowView(const WindowRecord &record) {
  json shown = {
      {"kind", record.kind},
      {"rect", {record.rect.left, record.rect.top, record.rect.width(), record.rect.height()}}};
  if (record.kind == "window")
    shown["className"] = record.className;
  if (record.id)
    shown["id"] = *record.id;
  // Present but empty text is written as "", while an empty label or tip below is dropped.
  if (record.text)
    shown["text"] = *record.text;
  if (!record.label.empty())
    shown["label"] = record.label;
  if (!record.tip.empty())
    shown["tip"] = record.tip;
  // These two are sent as the opposite of the record's fields, so an ordinary visible, enabled
  // window carries neither key.
  flag(shown, "hidden", !record.visible);
  flag(shown, "disabled", !record.enabled);
  flag(shown, "focus", record.focused);
  // Written even when unchecked, because it is a value and not a flag.
  if (record.kind == "check" || record.kind == "radio")
    shown["check"] = record.check;
  flag(shown, "default", record.isDefault);
  // An edit's selected text, in characters: the page shows it, so that typing replaces it.
  if (record.kind == "edit" && record.selectionStart != record.selectionEnd && !record.password)
    shown["selection"] = {record.selectionStart, record.selectionEnd};
  flag(shown, "password", record.password);
  flag(shown, "readOnly", record.readOnly);
  flag(shown, "multiline", record.multiline);
  flag(shown, "editable", record.editable);
  flag(shown, "closeBox", record.closeBox);
  if (record.image)
    if (std::string file = host::ui::GetImageFileName(static_cast<std::uint32_t>(*record.image));
        !file.empty())
      shown["picture"] = file;
  if (record.imageList)
    shown["imageList"] = imageListView(*record.imageList);
  if (record.kind == "toolbar") {
    shown["buttons"] = toolbarButtons(record);
    shown["tooltip"] = record.tooltip;
  }
  // The three numbers go out unscaled: position 50 between 0 and 200 is sent as such, and the
  // share of a quarter is left to the reader.
  if (record.kind == "progress") {
    shown["position"] = record.position;
    shown["low"] = record.low;
    shown["high"] = record.high;
  }
  if (record.kind == "grid") {
    json columns = json::array();
    for (const host::ui::SnapshotColumn &column : record.columns)
      columns.push_back({{"title", column.title}, {"width", column.width}});
    shown["columns"] = std::move(columns);
    // The page draws rows and header as the control does, so that the cell editors laid over
    // the grid fall on their cells.
    shown["top"] = record.top;
    shown["rowsInView"] = record.rowsInView;
    shown["scroll"] = record.scroll;
    shown["headerHeight"] = headerHeight(record);
    shown["rowHeight"] = host::ui::ROW_HEIGHT;
  }
  if (!record.items.empty()) {
    json items = json::array();
    for (const SnapshotItem &item : record.items)
      items.push_back(itemView(item));
    shown["items"] = std::move(items);
  }
  if (!record.panes.empty()) {
    json panes = json::array();
    for (const host::ui::SnapshotPane &pane : record.panes)
      panes.push_back({{"text", pane.text}, {"width", pane.width}});
    shown["panes"] = std::move(panes);
  }
  if (!record.children.empty()) {
    json children = json::array();
    for (const WindowRecord &child : record.children)
      children.push_back(windowView(child));
    shown["children"] = std::move(children);
  }
  return shown;
}

} // namespace host::studio
