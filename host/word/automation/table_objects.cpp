// Tables, Table, Rows, Row, Columns, Cells, Cell, Borders and Border: the tables of the main
// story (the innermost one at a position), their rows and cells, and border settings.
#include "host/word/automation/objects.h"
#include "host/word/automation/selection_state.h"
#include "host/word/automation/word_object.h"

#include <algorithm>
#include <array>

namespace host::word::automation {

namespace {

// The table objects keep an id and come through here on every use, so they hold no pointer that an
// edit could leave dangling. An id the model no longer knows is reported as a deleted object. The
// reference returned is meant for immediate use, not for storing.
ModelTable &liveTable(const DocumentRef &ref, std::uint64_t id) {
  ModelTable *table = ref.model().tableById(id);
  if (table == nullptr) {
    fail(kObjectDeleted, u"Object has been deleted.");
  }
  return *table;
}

// Never returns, so callers can index right after their range check without an else branch.
[[noreturn]] void noSuchItem() {
  fail(kNoSuchMember, u"The requested member of the collection does not exist.");
}

// Word's colour indexes and the BGR colours they stand for; index 0 is automatic.
constexpr std::array<std::int32_t, 17> kIndexColors{
    kAutomaticColor, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,        0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};

// The four edges that the Enable and Outside members treat as one. Inner borders are reached
// through Item only.
constexpr std::array<int, 4> kOutside{wdBorderTop, wdBorderLeft, wdBorderBottom, wdBorderRight};

// One edge of a BordersTarget. It stores no border values, so reads show changes made through
// other objects on the same target.
class BorderObject final : public WordObject<Border> {
public:
  BorderObject(BordersTarget target, int index) : target_(std::move(target)), index_(index) {}

  HRESULT get_LineStyle(LONG *style) override {
    return member([&] { slot(style) = target_.get(index_).lineStyle; });
  }
  HRESULT put_LineStyle(LONG style) override {
    return change([&](host::word::Border &b) { b.lineStyle = style; });
  }
  HRESULT get_LineWidth(LONG *width) override {
    return member([&] { slot(width) = target_.get(index_).lineWidth; });
  }
  HRESULT put_LineWidth(LONG width) override {
    return change([&](host::word::Border &b) { b.lineWidth = width; });
  }
  HRESULT get_Color(LONG *color) override {
    return member([&] { slot(color) = target_.get(index_).color; });
  }
  HRESULT put_Color(LONG color) override {
    return change([&](host::word::Border &b) { b.color = color; });
  }

private:
  template <class Edit> HRESULT change(Edit edit) {
    return member([&] {
      // The target reads and writes whole borders, so the current one is fetched, one field is
      // edited and all of it is written back. Writing a fresh Border would reset the other fields.
      host::word::Border border = target_.get(index_);
      edit(border);
      target_.set(index_, border);
    });
  }
  BordersTarget target_;
  int index_;
};

// Works on tables and pictures alike, because it knows its borders only through the target's get
// and set functions, its count and its default line style.
class BordersObject final : public WordObject<Borders> {
public:
  explicit BordersObject(BordersTarget target) : target_(std::move(target)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = target_.count; });
  }
  HRESULT Item(LONG Index, Border **border) override {
    return member([&] {
      // Border indexes are negative, running from -1 down to -count. With a count of 6, -1 and -6
      // are accepted, while 0, 1 and -7 are refused.
      if (Index > -1 || Index < -target_.count) {
        noSuchItem();
      }
      putObject(border, ComPtr<Border>(makeComObject<BorderObject>(target_, Index)));
    });
  }
  HRESULT get_Enable(LONG *enable) override {
    return member([&] {
      int on = 0;
      for (int index : kOutside) {
        on += target_.get(index).lineStyle != 0 ? 1 : 0;
      }
      // Four visible edges give -1, none gives 0, and one to three give wdUndefined.
      slot(enable) = on == 4 ? -1 : on == 0 ? 0 : wdUndefined;
    });
  }
  HRESULT put_Enable(LONG enable) override {
    return outside([&](host::word::Border &b) {
      // Turning borders off clears only the line style; width and colour stay. An edge of width 12
      // that is switched off and on again keeps 12, and only an edge with width 0 gets the
      // default.
      b.lineStyle = enable != 0 ? target_.defaultLineStyle : 0;
      if (enable != 0 && b.lineWidth == 0) {
        b.lineWidth = 4; // half a point, Word's default
      }
    });
  }
  HRESULT get_OutsideLineStyle(LONG *style) override {
    return member(
        [&] { slot(style) = common([](const host::word::Border &b) { return b.lineStyle; }); });
  }
  HRESULT put_OutsideLineStyle(LONG style) override {
    return outside([&](host::word::Border &b) {
      b.lineStyle = style;
      // A style on an edge of width 0 needs a width as well, so it gets the same one as in
      // put_Enable. Style 0 leaves the width alone.
      if (style != 0 && b.lineWidth == 0) {
        b.lineWidth = 4;
      }
    });
  }
  HRESULT get_OutsideColorIndex(LONG *color) override {
    return member([&] {
      LONG bgr = common([](const host::word::Border &b) { return b.color; });
      // The index is the colour's place in the array: 0x0000FF, red in BGR order, gives 6. When
      // the edges differ, common() returns wdUndefined, which is not among these colours either,
      // so mixed and unlisted colours both end as wdUndefined.
      auto found = std::find(kIndexColors.begin(), kIndexColors.end(), bgr);
      slot(color) = found == kIndexColors.end() ? wdUndefined
                                                : static_cast<LONG>(found - kIndexColors.begin());
    });
  }
  HRESULT put_OutsideColorIndex(LONG color) override {
    return outside([&](host::word::Border &b) {
      // The check runs inside the edit of the first edge, before anything is written, so a bad
      // index changes no edge at all. Valid indexes are 0 to 16.
      if (color < 0 || color >= static_cast<LONG>(kIndexColors.size())) {
        fail(kValueOutOfRange, u"Value out of range.");
      }
      b.color = kIndexColors[static_cast<std::size_t>(color)];
    });
  }

private:
  // Returns the value the four outside edges share, or wdUndefined as soon as one differs from the
  // top edge.
  template <class Get> LONG common(Get get) const {
    const LONG first = get(target_.get(kOutside[0]));
    for (int index : kOutside) {
      if (get(target_.get(index)) != first) {
        return wdUndefined;
      }
    }
    return first;
  }
  // Each edge is read, edited and written separately, so a change to one property keeps the
  // differences between the edges in the others.
  template <class Edit> HRESULT outside(Edit edit) {
    return member([&] {
      for (int index : kOutside) {
        host::word::Border border = target_.get(index);
        edit(border);
        target_.set(index, border);
      }
    });
  }
  BordersTarget target_;
};

// Addresses a cell by table id and zero-based position, not by the cell's identity. After rows are
// removed or added above it, the object means whatever cell is now at that position.
class CellObject final : public WordObject<Cell> {
public:
  CellObject(DocumentRef document, std::uint64_t table, std::size_t row, std::size_t cell)
      : ref_(std::move(document)), table_(table), row_(row), cell_(cell) {}

  HRESULT get_RowIndex(LONG *row) override {
    return member([&] {
      // Called for its check alone. Without it, a cell that no longer exists would still report
      // its old index.
      range();
      slot(row) = static_cast<LONG>(row_ + 1);
    });
  }
  HRESULT get_ColumnIndex(LONG *column) override {
    return member([&] {
      range();
      slot(column) = static_cast<LONG>(cell_ + 1);
    });
  }
  HRESULT get_Range(Range **range) override {
    // The parameter hides the method of the same name, hence this->.
    return member([&] { putObject(range, makeRange(ref_, StoryKind::Main, this->range())); });
  }
  HRESULT Select() override {
    return member([&] {
      ref_.engine->activate(ref_.shared());
      // The cell's document is brought to the front first, and then its window's selection is set.
      // selectRange also leaves the comments pane, as cells lie in the main story.
      selectRange(ref_, range());
    });
  }

private:
  TextRange range() const {
    ModelTable &table = liveTable(ref_, table_);
    // The row is tested first, and the short circuit keeps table.row() from being asked for a row
    // that is not there. The cell count comes from this row because rows can differ in length.
    if (row_ >= table.rowCount() || cell_ >= table.row(row_).cellCount()) {
      fail(kObjectDeleted, u"Object has been deleted.");
    }
    return ref_.model().cellRange(table, row_, cell_);
  }
  DocumentRef ref_;
  std::uint64_t table_;
  std::size_t row_;
  std::size_t cell_;
};

// Names a cell without pointing into the model: the table by id, the row and cell counted from 0.
struct CellAddress {
  std::uint64_t table;
  std::size_t row;
  std::size_t cell;
};

// The list is fixed when the object is made, so Count does not follow later edits of the table. An
// address that has gone stale is noticed when the Cell made from it is used.
class CellsObject final : public WordObject<Cells> {
public:
  CellsObject(DocumentRef document, std::vector<CellAddress> cells)
      : ref_(std::move(document)), cells_(std::move(cells)) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(cells_.size()); });
  }
  HRESULT Item(LONG Index, Cell **cell) override {
    return member([&] {
      // Indexes from callers start at 1 and the vector at 0. Values below 1 are refused while
      // still signed, before the cast would turn a negative one into a huge number.
      if (Index < 1 || static_cast<std::size_t>(Index) > cells_.size()) {
        noSuchItem();
      }
      const CellAddress &at = cells_[static_cast<std::size_t>(Index) - 1];
      putObject(cell, ComPtr<Cell>(makeComObject<CellObject>(ref_, at.table, at.row, at.cell)));
    });
  }

private:
  DocumentRef ref_;
  std::vector<CellAddress> cells_;
};

// Holds the table's id and a zero-based row number, with the same positional meaning as a cell
// object.
class RowObject final : public WordObject<Row> {
public:
  RowObject(DocumentRef document, std::uint64_t table, std::size_t row)
      : ref_(std::move(document)), table_(table), row_(row) {}

  HRESULT get_Index(LONG *index) override {
    return member([&] {
      // Fails for a deleted row or table before an index is handed out.
      row();
      slot(index) = static_cast<LONG>(row_ + 1);
    });
  }
  HRESULT get_Range(Range **range) override {
    return member([&] {
      putObject(range, makeRange(ref_, StoryKind::Main,
                                 ref_.model().rowRange(liveTable(ref_, table_), row_)));
    });
  }
  HRESULT get_HeadingFormat(LONG *heading) override {
    return member([&] { slot(heading) = row().heading ? -1 : 0; });
  }
  HRESULT put_HeadingFormat(LONG heading) override {
    return member([&] {
      row().heading = heading != 0;
      // The flag is written straight into the row, so the model has to be told that the table's
      // properties changed.
      ref_.model().propertiesChanged(liveTable(ref_, table_));
    });
  }
  HRESULT get_Cells(Cells **cells) override {
    return member([&] {
      std::vector<CellAddress> all;
      // The cells of this one row, listed as they are now. row() is checked on every pass, so a
      // deleted row fails here and does not give an empty collection.
      for (std::size_t i = 0; i < row().cellCount(); ++i) {
        all.push_back({table_, row_, i});
      }
      putObject(cells, ComPtr<Cells>(makeComObject<CellsObject>(ref_, std::move(all))));
    });
  }
  HRESULT Delete() override {
    return member([&] {
      // Makes sure the row exists before deleteRows gets its index.
      row();
      ref_.model().deleteRows(liveTable(ref_, table_), row_, 1);
    });
  }

private:
  // Checks the table and then the row, and returns a reference into the live model. Its callers
  // use it within the same statement, before any edit could move the rows.
  TableRow &row() const {
    ModelTable &table = liveTable(ref_, table_);
    if (row_ >= table.rowCount()) {
      fail(kObjectDeleted, u"Object has been deleted.");
    }
    return table.row(row_);
  }
  DocumentRef ref_;
  std::uint64_t table_;
  std::size_t row_;
};

class RowsObject final : public WordObject<Rows> {
public:
  RowsObject(DocumentRef document, std::uint64_t table)
      : ref_(std::move(document)), table_(table) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(liveTable(ref_, table_).rowCount()); });
  }
  HRESULT Item(LONG Index, Row **row) override {
    return member([&] {
      // The upper bound is the current row count, so rows added after this object was made can be
      // reached.
      if (Index < 1 || static_cast<std::size_t>(Index) > liveTable(ref_, table_).rowCount()) {
        noSuchItem();
      }
      putObject(row, ComPtr<Row>(makeComObject<RowObject>(ref_, table_,
                                                          static_cast<std::size_t>(Index) - 1)));
    });
  }
  HRESULT get_HeadingFormat(LONG *heading) override {
    return member([&] {
      ModelTable &table = liveTable(ref_, table_);
      const std::size_t headings = table.headingRowCount();
      // In a table of three rows, three heading rows give -1, one gives wdUndefined and none gives
      // 0. The zero test comes first, so a table without rows answers 0.
      slot(heading) = headings == 0 ? 0 : headings == table.rowCount() ? -1 : wdUndefined;
    });
  }
  HRESULT put_HeadingFormat(LONG heading) override {
    return member([&] {
      ModelTable &table = liveTable(ref_, table_);
      // All rows are set before the model is notified, so it hears of one change and not of one
      // for each row.
      for (std::size_t i = 0; i < table.rowCount(); ++i) {
        table.row(i).heading = heading != 0;
      }
      ref_.model().propertiesChanged(table);
    });
  }

private:
  DocumentRef ref_;
  std::uint64_t table_;
};

class ColumnsObject final : public WordObject<Columns> {
public:
  ColumnsObject(DocumentRef document, std::uint64_t table)
      : ref_(std::move(document)), table_(table) {}
  HRESULT get_Count(LONG *count) override {
    return member([&] {
      slot(count) = static_cast<LONG>(ref_.model().columnCount(liveTable(ref_, table_)));
    });
  }

private:
  DocumentRef ref_;
  std::uint64_t table_;
};

// The table's id is all this object knows. Rows, Columns, Borders and Cell pass that id on to the
// objects they make, so those keep working after this one is released.
class TableObject final : public WordObject<Table> {
public:
  TableObject(DocumentRef document, std::uint64_t id) : ref_(std::move(document)), id_(id) {}

  HRESULT get_Range(Range **range) override {
    return member([&] {
      putObject(range, makeRange(ref_, StoryKind::Main, ref_.model().tableRange(table())));
    });
  }
  HRESULT get_Rows(Rows **rows) override {
    return member([&] {
      // The result is not needed: a deleted table should fail here and not at the first use of the
      // Rows object. Columns and Borders do the same.
      table();
      putObject(rows, ComPtr<Rows>(makeComObject<RowsObject>(ref_, id_)));
    });
  }
  HRESULT get_Columns(Columns **columns) override {
    return member([&] {
      table();
      putObject(columns, ComPtr<Columns>(makeComObject<ColumnsObject>(ref_, id_)));
    });
  }
  HRESULT get_Borders(Borders **borders) override {
    return member([&] {
      table();
      putObject(borders, makeBorders(tableBorders(ref_, id_)));
    });
  }
  HRESULT Cell(LONG Row, LONG Column, automation::Cell **cell) override {
    return member([&] {
      ModelTable &found = table();
      // Row is validated before it is used to fetch the row whose cell count limits Column. If row
      // 2 has three cells, Cell(2, 3) becomes row 1, cell 2 in zero-based terms, and Cell(2, 4)
      // fails. The method's own name hides the interface type Cell, so the type is written as
      // automation::Cell.
      if (Row < 1 || static_cast<std::size_t>(Row) > found.rowCount() || Column < 1 ||
          static_cast<std::size_t>(Column) >
              found.row(static_cast<std::size_t>(Row) - 1).cellCount()) {
        noSuchItem();
      }
      putObject(cell, ComPtr<automation::Cell>(
                          makeComObject<CellObject>(ref_, id_, static_cast<std::size_t>(Row) - 1,
                                                    static_cast<std::size_t>(Column) - 1)));
    });
  }
  HRESULT Select() override {
    return member([&] {
      // The range is worked out before activate(), so a deleted table fails without bringing its
      // document to the front.
      TextRange whole = ref_.model().tableRange(table());
      ref_.engine->activate(ref_.shared());
      selectRange(ref_, whole);
    });
  }
  HRESULT ConvertToText(VARIANT *Separator, Range **range) override {
    return member([&] {
      char16_t separator = u'\t';
      // A string is tested first and gives its first character, so "2" separates with the digit 2
      // while the number 2 means a comma. Of the other numbers, 0 gives a paragraph mark, 1 and 3
      // a tab, and the rest are taken as character codes, so 59 gives a semicolon. A missing
      // argument or an empty string gives a tab.
      if (Separator != nullptr && Separator->vt == VT_BSTR) {
        std::u16string text = optionalText(Separator).value_or(u"\t");
        separator = text.empty() ? u'\t' : text.front();
      } else if (std::optional<LONG> code = optionalLong(Separator)) {
        separator = *code == 0                 ? u'\r'
                    : *code == 2               ? u','
                    : *code == 1 || *code == 3 ? u'\t'
                                               : static_cast<char16_t>(*code);
      }
      TextRange text = ref_.model().convertTableToText(table(), separator);
      putObject(range, makeRange(ref_, StoryKind::Main, text));
    });
  }

private:
  ModelTable &table() const { return liveTable(ref_, id_); }
  DocumentRef ref_;
  std::uint64_t id_;
};

// Without a range this covers the model's whole table list, otherwise the tables the range
// touches. The list is rebuilt on every call, so Count and Item follow edits, and the raw table
// pointers in it do not outlive the call.
class TablesObject final : public WordObject<Tables> {
public:
  TablesObject(DocumentRef document, std::optional<TextRange> within)
      : ref_(std::move(document)), within_(within) {}

  HRESULT get_Count(LONG *count) override {
    return member([&] { slot(count) = static_cast<LONG>(list().size()); });
  }
  HRESULT Item(LONG Index, Table **table) override {
    return member([&] {
      std::vector<ModelTable *> tables = list();
      if (Index < 1 || static_cast<std::size_t>(Index) > tables.size()) {
        noSuchItem();
      }
      putObject(table, makeTable(ref_, *tables[static_cast<std::size_t>(Index) - 1]));
    });
  }

private:
  // The innermost table at the range's start first, then the other top-level tables the range
  // overlaps.
  std::vector<ModelTable *> list() const {
    ModelDocument &model = ref_.model();
    if (!within_) {
      return model.tables();
    }
    std::vector<ModelTable *> found;
    // cellAt gives the innermost table, which may be a nested one that the loop below would not
    // meet by itself.
    if (auto cell = model.cellAt(within_->start)) {
      found.push_back(cell->table);
    }
    for (ModelTable *table : model.tables()) {
      TextRange extent = model.tableRange(*table);
      // The range is treated as at least one position long. An insertion point at 10 overlaps a
      // table from 10 to 50, but not one from 0 to 10, whose end is exclusive.
      bool overlaps =
          extent.start < std::max(within_->end, within_->start + 1) && within_->start < extent.end;
      if (overlaps && std::find(found.begin(), found.end(), table) == found.end()) {
        // Leaves out an outer table that encloses the first one found. With the range inside a
        // nested table at 20 to 30 of an outer table at 5 to 60, only the nested table is listed.
        bool holdsFirst = !found.empty() &&
                          model.tableRange(*found.front()).start >= extent.start &&
                          model.tableRange(*found.front()).end <= extent.end;
        if (!holdsFirst) {
          found.push_back(table);
        }
      }
    }
    return found;
  }
  DocumentRef ref_;
  std::optional<TextRange> within_;
};

} // namespace

// Ties a BordersTarget to one table by id, so both functions fail cleanly once that table is gone.
// The default line style is copied from the options now and does not follow later changes to them.
BordersTarget tableBorders(DocumentRef document, std::uint64_t tableId) {
  BordersTarget target;
  target.defaultLineStyle = document.engine->options.defaultBorderLineStyle;
  target.get = [document, tableId](int index) {
    // Border indexes count down from -1 and the array counts up from 0: -1 becomes slot 0 and -4
    // becomes slot 3. The index is not checked here, so callers must keep it in range, as
    // Borders.Item does.
    return liveTable(document, tableId).properties.borders[static_cast<std::size_t>(-index - 1)];
  };
  target.set = [document, tableId](int index, const host::word::Border &border) {
    ModelTable &table = liveTable(document, tableId);
    table.properties.borders[static_cast<std::size_t>(-index - 1)] = border;
    // Comes after the write, so that the model reacts to the new border and not to the old one.
    document.model().propertiesChanged(table);
  };
  return target;
}

ComPtr<Borders> makeBorders(BordersTarget target) {
  return makeComObject<BordersObject>(std::move(target));
}

ComPtr<Table> makeTable(DocumentRef document, const ModelTable &table) {
  return makeComObject<TableObject>(std::move(document), table.id);
}

ComPtr<Tables> makeTables(DocumentRef document, std::optional<TextRange> within) {
  return makeComObject<TablesObject>(std::move(document), within);
}

// The cells of the innermost table at the range's start that the range touches.
ComPtr<Cells> makeCells(DocumentRef document, TextRange within) {
  ModelDocument &model = document.model();
  std::vector<CellAddress> cells;
  // Outside a table the list stays empty, so the caller gets a collection with Count 0 and no
  // error.
  if (auto at = model.cellAt(within.start)) {
    ModelTable &table = *at->table;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      for (std::size_t c = 0; c < table.row(r).cellCount(); ++c) {
        TextRange cell = model.cellRange(table, r, c);
        // Cell ends are exclusive. With cells at 10 to 15 and 15 to 20, an insertion point at 15
        // touches only the second, and a range from 12 to 15 only the first. The insertion point
        // needs its own test because the general one would miss it at a cell's start: 15 < 15 is
        // false.
        bool touches = within.start == within.end
                           ? within.start >= cell.start && within.start < cell.end
                           : cell.start < within.end && within.start < cell.end;
        if (touches) {
          cells.push_back({table.id, r, c});
        }
      }
    }
  }
  // The reference is moved only now, after the model obtained through it has been walked.
  return makeComObject<CellsObject>(std::move(document), std::move(cells));
}

// The tables from here on list, for each interface of this file, the members found by name. Each
// is built on first use and shared by all objects of its interface.
template <> const MemberTable<Tables> &memberTable<Tables>() {
  static const MemberTable<Tables> table{
      property<&Tables::get_Count>(u"Count"),
      function<&Tables::Item>(u"Item"),
  };
  return table;
}

template <> const MemberTable<Table> &memberTable<Table>() {
  static const MemberTable<Table> table{
      property<&Table::get_Range>(u"Range"),
      property<&Table::get_Rows>(u"Rows"),
      property<&Table::get_Columns>(u"Columns"),
      property<&Table::get_Borders>(u"Borders"),
      function<&Table::Cell>(u"Cell"),
      statement<&Table::Select>(u"Select"),
      function<&Table::ConvertToText>(u"ConvertToText"),
  };
  return table;
}

template <> const MemberTable<Rows> &memberTable<Rows>() {
  static const MemberTable<Rows> table{
      property<&Rows::get_Count>(u"Count"),
      function<&Rows::Item>(u"Item"),
      property<&Rows::get_HeadingFormat, &Rows::put_HeadingFormat>(u"HeadingFormat"),
  };
  return table;
}

// HeadingFormat has a setter and can be assigned; Index, Range and Cells have only a getter and
// are read-only.
template <> const MemberTable<Row> &memberTable<Row>() {
  static const MemberTable<Row> table{
      property<&Row::get_Index>(u"Index"),
      property<&Row::get_Range>(u"Range"),
      property<&Row::get_HeadingFormat, &Row::put_HeadingFormat>(u"HeadingFormat"),
      property<&Row::get_Cells>(u"Cells"),
      statement<&Row::Delete>(u"Delete"),
  };
  return table;
}

template <> const MemberTable<Columns> &memberTable<Columns>() {
  static const MemberTable<Columns> table{property<&Columns::get_Count>(u"Count")};
  return table;
}

template <> const MemberTable<Cells> &memberTable<Cells>() {
  static const MemberTable<Cells> table{
      property<&Cells::get_Count>(u"Count"),
      function<&Cells::Item>(u"Item"),
  };
  return table;
}

template <> const MemberTable<Cell> &memberTable<Cell>() {
  static const MemberTable<Cell> table{
      property<&Cell::get_RowIndex>(u"RowIndex"),
      property<&Cell::get_ColumnIndex>(u"ColumnIndex"),
      property<&Cell::get_Range>(u"Range"),
      statement<&Cell::Select>(u"Select"),
  };
  return table;
}

// Item returns a single edge, while the three properties act on the four outside edges together.
template <> const MemberTable<Borders> &memberTable<Borders>() {
  using B = Borders;
  static const MemberTable<B> table{
      property<&B::get_Count>(u"Count"),
      function<&B::Item>(u"Item"),
      property<&B::get_Enable, &B::put_Enable>(u"Enable"),
      property<&B::get_OutsideLineStyle, &B::put_OutsideLineStyle>(u"OutsideLineStyle"),
      property<&B::get_OutsideColorIndex, &B::put_OutsideColorIndex>(u"OutsideColorIndex"),
  };
  return table;
}

// All three properties can be set, and each setter rewrites the whole border through change().
template <> const MemberTable<Border> &memberTable<Border>() {
  static const MemberTable<Border> table{
      property<&Border::get_LineStyle, &Border::put_LineStyle>(u"LineStyle"),
      property<&Border::get_LineWidth, &Border::put_LineWidth>(u"LineWidth"),
      property<&Border::get_Color, &Border::put_Color>(u"Color"),
  };
  return table;
}

} // namespace host::word::automation
