/*
 * Keeps an ordered list of texts with item data and one selected index, and answers list box
 * messages against it. HandleListMessage unpacks the message parameters, calls the matching
 * ItemList method and passes its result back, with -1 or LB_ERR for failure. Inserting and
 * removing also move the selected index, so it stays with the same item rather than the same
 * position.
 */
#include "host/ui/controls/item_list.h"

#include "host/win32/collation.h"

#include <cstring>

namespace host::ui {
namespace {

// The text is cut to the prefix's length and compared whole: "Apple" against "app" compares "App"
// and matches, while `exact` already fails on 5 against 3 characters.
bool startsWithIgnoringCase(const std::string &text, const std::string &prefix, bool exact) {
  if (exact ? text.size() != prefix.size() : text.size() < prefix.size())
    return false;
  return host::win32::lstrcmpiA(text.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
}

const char *textOf(LPARAM lParam) { return lParam ? reinterpret_cast<const char *>(lParam) : ""; }

} // namespace

int ItemList::add(const std::string &text, bool sorted) {
  std::size_t at = items_.size();
  if (sorted) {
    at = 0;
    // Stops at the first text that sorts after the new one, so equal texts keep the order in which
    // they were added.
    while (at < items_.size() && host::win32::lstrcmpiA(items_[at].text.c_str(), text.c_str()) <= 0)
      ++at;
  }
  return insert(static_cast<int>(at), text);
}

int ItemList::insert(int at, const std::string &text) {
  // A negative position appends; a position equal to the count does so too.
  if (at < 0)
    at = count();
  if (at > count())
    return -1;
  items_.insert(items_.begin() + at, {text, 0});
  // With item 2 selected, an insert at 2 pushes it to 3. No selection (-1) is below every valid
  // position and stays.
  if (current_ >= at)
    ++current_;
  return at;
}

int ItemList::remove(int index) {
  if (at(index) == nullptr)
    return -1;
  items_.erase(items_.begin() + index);
  if (current_ == index)
    current_ = -1;
  else if (current_ > index)
    --current_;
  return count();
}

void ItemList::clear() {
  items_.clear();
  current_ = -1;
}

bool ItemList::choose(int index) {
  current_ = at(index) ? index : -1;
  return current_ >= 0;
}

int ItemList::find(int after, const std::string &text, bool exact) const {
  const int total = count();
  if (after < -1 || after >= total)
    after = -1;
  // The starting item is tried last: with 3 items and `after` 1 the order is 2, 0, 1. An empty
  // list never reaches the modulo.
  for (int step = 1; step <= total; ++step) {
    int index = (after + step) % total;
    if (startsWithIgnoringCase(items_[static_cast<std::size_t>(index)].text, text, exact))
      return index;
  }
  return -1;
}

const ListItem *ItemList::at(int index) const {
  return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

ListItem *ItemList::at(int index) {
  return index >= 0 && index < count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

LRESULT HandleListMessage(ItemList &items, bool sorted, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  // Going through the signed type keeps a -1 from the caller as -1.
  const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  switch (message) {
  case LB_ADDSTRING:
    return items.add(textOf(lParam), sorted);
  case LB_INSERTSTRING:
    return items.insert(index, textOf(lParam));
  case LB_DELETESTRING:
    return items.remove(index);
  case LB_RESETCONTENT:
    items.clear();
    return 0;
  case LB_SETCURSEL:
    return items.choose(index) ? index : LB_ERR;
  case LB_GETCURSEL:
    return items.current();
  case LB_GETCOUNT:
    return items.count();
  case LB_GETTEXT: {
    const ListItem *item = items.at(index);
    if (item == nullptr || lParam == 0)
      return LB_ERR;
    // The message carries no buffer size, so the caller must provide room for the text and its
    // terminator.
    std::memcpy(reinterpret_cast<char *>(lParam), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
  }
  case LB_GETTEXTLEN: {
    const ListItem *item = items.at(index);
    return item ? static_cast<LRESULT>(item->text.size()) : LB_ERR;
  }
  case LB_GETITEMDATA: {
    const ListItem *item = items.at(index);
    return item ? item->data : LB_ERR;
  }
  case LB_SETITEMDATA: {
    ListItem *item = items.at(index);
    if (item == nullptr)
      return LB_ERR;
    item->data = lParam;
    return 0;
  }
  case LB_FINDSTRING:
  case LB_FINDSTRINGEXACT:
    return items.find(index, textOf(lParam), message == LB_FINDSTRINGEXACT);
  case LB_SELECTSTRING: {
    int found = items.find(index, textOf(lParam), false);
    // Without a match the old selection stays.
    if (found >= 0)
      items.choose(found);
    return found;
  }
  default:
    return LB_ERR;
  }
}

} // namespace host::ui
