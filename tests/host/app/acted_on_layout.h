// What a word processor acts on in the part of a document that shows: the shown layout (where a
// hidden paragraph mark joins its paragraph to the next, as it does on the page), with the marks
// of a table that change how it is laid out or printed named where they stand: a shown row whose
// row mark or cell marks are hidden ("{row mark hidden}", "{cell mark hidden}") and a row repeated
// at the top of every page ("{heading}") start the row's first cell.
#pragma once

#include "host/app/shown_layout.h"

namespace kivo_test {

class ActedOnLayout : public ShownLayout {
public:
  explicit ActedOnLayout(const host::word::Document &document) : ShownLayout(document) {}

protected:
  std::string cellPrefix(const host::word::Table &table, std::size_t r,
                         std::size_t c) const override {
    std::string prefix;
    if (c == 0) {
      if (table.row(r).heading)
        prefix += "{heading}";
      if (!shown(document_.rowRange(table, r).end - 1))
        prefix += "{row mark hidden}";
    }
    if (!shown(document_.cellRange(table, r, c).end - 1))
      prefix += "{cell mark hidden}";
    return prefix + ShownLayout::cellPrefix(table, r, c);
  }
};

} // namespace kivo_test
