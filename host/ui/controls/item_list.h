// The items of a list box or a combo box: texts with item data, kept sorted when the control
// asks for it, and the current selection.
#pragma once

#include "host/ui/window_messages.h"

#include <string>
#include <vector>

namespace host::ui {

struct ListItem {
  std::string text;
  LPARAM data = 0;
};

class ItemList {
public:
  // The index of the new item; -1 when `at` lies past the end.
  int add(const std::string &text, bool sorted);
  int insert(int at, const std::string &text);
  // The number of items left; -1 when there is no such item.
  int remove(int index);
  void clear();
  // The selection, or -1; choosing an index out of range takes the selection away.
  [[nodiscard]] int current() const { return current_; }
  bool choose(int index);
  // The next item after `after` (wrapping, -1 for the first) whose text starts with, or equals,
  // `text`, ignoring case; -1 when none.
  [[nodiscard]] int find(int after, const std::string &text, bool exact) const;
  [[nodiscard]] int count() const { return static_cast<int>(items_.size()); }
  [[nodiscard]] const ListItem *at(int index) const;
  [[nodiscard]] ListItem *at(int index);

private:
  std::vector<ListItem> items_;
  int current_ = -1;
};

// Answers the list messages shared by list boxes and combo boxes; `message` is already mapped to
// its list box number.
LRESULT HandleListMessage(ItemList &items, bool sorted, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace host::ui
