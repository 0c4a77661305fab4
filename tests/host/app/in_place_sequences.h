// Random templates of table and paragraph REPEATs and random sequences of their data, for the
// tests that generate one document in place again and again while the data changes: the
// records of a file are added at the end or between others, changed, removed, gone to none, and
// come to a file that had none or was not there; a record removed comes back at its place, alone
// or with a new record right before or after it, to a file that went to none too; records never
// change places, since in place an earlier region keeps its place.
#pragma once

#include "host/app/table_shapes.h"
#include "host/app/template_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kivo_test {

// The records of a file, each two values.
using FileRecords = std::vector<std::pair<std::string, std::string>>;

// The data of one run: the people of people.csv and the lines of lines.csv, which may be missing.
struct RunData {
  FileRecords people;
  std::optional<FileRecords> lines;
};

inline std::string csvText(const FileRecords &records) {
  std::string text = "#FIELD_DELIMITER ,\n";
  for (const auto &[first, second] : records)
    text += first + "," + second + "\n";
  return text;
}

inline const FileRecords kThreePeople = {{"P1", "Ann"}, {"P2", "Bob"}, {"P3", "Cleo"}};
// A one-row table repeated over the people, the id in one cell and the name in the next.
inline const std::string kPeopleRow =
    people.repeatStart() + people.field(1) + "|" + people.field(2) + people.repeatEnd();
// "People", the one-row table, "End." after it.
inline const std::string kPeopleTable =
    kPeople + people.masterStart() + "\n|" + kPeopleRow + "\n" + people.masterEnd() + "End.";

// What a person or a reviewer does to the report between two runs: deletes a record's rows or a
// table, as a word processor does with the comments in them, adds a comment above, inside or below
// the regions, resolves (deletes) one they added, resolves one and adds another, hides the
// text of a table's column, types a word at an edge next to a command's mark, adds a row of
// their own under a record's rows, or a paragraph of their own after a record's paragraphs.
struct PersonEdit {
  enum Kind {
    None,
    RowsDeleted,
    TableDeleted,
    CommentAdded,
    CommentDeleted,
    CommentReplaced,
    ColumnHidden,
    WordsTyped,
    RowAdded,
    ParagraphAdded
  };
  Kind kind = None;
  // Above the regions (0), inside one (1) or below them (2), for a comment added.
  int where = 0;
  // Which of the candidates the edit takes, modulo their count; for words typed, the edge too.
  std::uint32_t which = 0;
};

class InPlaceSequences {
public:
  explicit InPlaceSequences(std::uint32_t seed) : random_(seed) {}
  // Text beside the fields of letters and line breaks alone: no tab, which LibreOffice drops at
  // the end of a cell, and none of the characters that stand for marks while a table region is
  // text.
  InPlaceSequences(std::uint32_t seed, bool plainText) : random_(seed), plainText_(plainText) {}

  // A template's text.
  std::string nextTemplate() {
    std::string made = kPeople + openFile("Lines", "lines.csv") + "\n";
    const int blocks = 1 + pick(2);
    for (int block = 0; block < blocks; ++block) {
      const TableRecords records("Row" + std::to_string(block), "People");
      switch (pick(4)) {
      case 0:
        made += paragraphRepeat(records);
        break;
      case 1: {
        const Records lines("Line" + std::to_string(block), "Lines");
        made += lines.start() + "Line " + lines.field(1) + tableRepeat(records) + "\n" +
                lines.end() + "Lines end" + looseText(false) + "\n";
        break;
      }
      default:
        made += "Table " + std::to_string(block) + looseText(false) + tableRepeat(records) + "\n";
      }
    }
    made += "End.";
    return made;
  }

  // The data of `runs` runs, each a change or two of the one before.
  std::vector<RunData> nextSequence(int runs) {
    std::vector<RunData> sequence;
    held_.clear();
    RunData data{firstRecords("P"), std::nullopt};
    if (pick(4) != 0)
      data.lines = firstRecords("l");
    placeAllRegions(data);
    sequence.push_back(data);
    while (static_cast<int>(sequence.size()) < runs) {
      for (int change = 1 + pick(2); change > 0; --change) {
        const bool lines = pick(3) == 0;
        if (lines && !data.lines) {
          // The file appears, empty or with records.
          data.lines.emplace();
          if (pick(2) == 0)
            continue;
        }
        this->change(lines ? *data.lines : data.people, lines ? "l" : "P");
      }
      placeAllRegions(data);
      sequence.push_back(data);
    }
    return sequence;
  }

  // An edit before each run of a sequence of `runs` but the first, or none; two of three runs
  // after the first get one.
  std::vector<PersonEdit> nextEdits(int runs) {
    std::vector<PersonEdit> edits(1);
    while (static_cast<int>(edits.size()) < runs) {
      PersonEdit edit;
      if (pick(3) != 0) {
        static constexpr PersonEdit::Kind kinds[] = {
            PersonEdit::RowsDeleted,     PersonEdit::RowsDeleted,    PersonEdit::TableDeleted,
            PersonEdit::CommentAdded,    PersonEdit::CommentAdded,   PersonEdit::CommentDeleted,
            PersonEdit::CommentReplaced, PersonEdit::ColumnHidden,   PersonEdit::WordsTyped,
            PersonEdit::WordsTyped,      PersonEdit::WordsTyped,     PersonEdit::RowAdded,
            PersonEdit::RowAdded,        PersonEdit::ParagraphAdded, PersonEdit::ParagraphAdded,
            PersonEdit::ParagraphAdded};
        edit.kind = kinds[pick(static_cast<int>(std::size(kinds)))];
        edit.where = pick(3);
        edit.which = static_cast<std::uint32_t>(random_());
      }
      edits.push_back(edit);
    }
    return edits;
  }

private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

  // Text beside the fields: letters, a tab, a line break, and the characters that stand for marks
  // while a table region is text (the field separator, the soft-return alias, the pilcrow and the
  // escape) as themselves; in a cell, a second paragraph too.
  std::string looseText(bool inCell) {
    static const char *const pieces[] = {"a",   "b c",    "\t",     "\v", "`",
                                         "a^b", "\u00B6", "\u241B", "\\"};
    static const char *const plainPieces[] = {"a", "b c", "\v"};
    const int kinds = plainText_ ? static_cast<int>(std::size(plainPieces))
                                 : static_cast<int>(std::size(pieces)) - (inCell ? 0 : 1);
    std::string made;
    for (int i = pick(4); i > 0; --i)
      made += (plainText_ ? plainPieces : pieces)[pick(kinds)];
    return made;
  }
  std::string cellText() { return looseText(true); }

  std::string paragraphRepeat(const Records &records) {
    std::string body = records.field(1) + looseText(false);
    if (pick(2) == 0)
      body += "\n" + records.field(2);
    return "Names: " + records.start() + body + "; " + records.end() + "\n";
  }

  // A table repeated over the records: a heading row or none, one or two repeated rows of one
  // to three cells, the first column of two merged down or not.
  std::string tableRepeat(const TableRecords &records) {
    const int columns = 1 + pick(3);
    const bool heading = pick(2) == 0;
    const int repeatedRows = 1 + pick(2);
    const bool merged = repeatedRows == 2 && columns > 1 && pick(3) != 0;
    const std::string master = records.master + "TABLEINFO:A:" + (heading ? "1:" : "0:");
    std::string text = "{{MASTER " + master + "}}\n";
    if (heading) {
      for (int column = 0; column < columns; ++column)
        text += "|Head " + std::to_string(column);
      text += "\n";
    }
    for (int row = 0; row < repeatedRows; ++row) {
      for (int column = 0; column < columns; ++column) {
        text += "|";
        if (row == 0 && column == 0)
          text += records.repeatStart();
        if (merged && row == 1 && column == 0)
          text += kMergedUp;
        else
          text +=
              cellText() + (pick(2) == 0 ? records.field(1 + (row + column) % 2) : "") + cellText();
        if (row + 1 == repeatedRows && column + 1 == columns)
          text += records.repeatEnd();
      }
      text += "\n";
    }
    return text + "{{ENDMAST " + master + "}}";
  }

  FileRecords firstRecords(const std::string &letter) {
    switch (pick(5)) {
    case 0:
      return {};
    default: {
      FileRecords records;
      for (int i = 1 + pick(3); i > 0; --i)
        insertNew(records, letter, records.size());
      return records;
    }
    }
  }

  std::pair<std::string, std::string> newRecord(const std::string &letter) {
    ++made_;
    return {letter + std::to_string(made_), pick(4) == 0 ? "" : "v" + std::to_string(made_)};
  }

  void placeAllRegions(const RunData &data) {
    placeRegions("P", data.people);
    if (data.lines)
      placeRegions("l", *data.lines);
  }

  void insertNew(FileRecords &records, const std::string &letter, std::size_t at) {
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), newRecord(letter));
  }

  // Where a run in place over the records leaves their regions among those of the records the
  // file held before: a record's region stays where it is; a new one goes right after the region
  // of the record before it, before the regions of records gone between them, as the generator
  // places it.
  void placeRegions(const std::string &letter, const FileRecords &records) {
    FileRecords &held = held_[letter];
    auto after = held.begin();
    for (const auto &record : records) {
      const auto found = heldPlace(letter, record.first);
      if (found != held.end()) {
        *found = record;
        after = found + 1;
      } else {
        after = held.insert(after, record) + 1;
      }
    }
  }

  FileRecords::iterator heldPlace(const std::string &letter, const std::string &key) {
    FileRecords &held = held_[letter];
    return std::find_if(held.begin(), held.end(),
                        [&](const auto &record) { return record.first == key; });
  }

  // A record the file held and lost comes back at its place, alone or with a new record right
  // before or after it; false when none was lost.
  bool comeBack(FileRecords &records, const std::string &letter) {
    const FileRecords &held = held_[letter];
    std::vector<std::size_t> gone;
    for (std::size_t i = 0; i < held.size(); ++i)
      if (std::none_of(records.begin(), records.end(),
                       [&](const auto &record) { return record.first == held[i].first; }))
        gone.push_back(i);
    if (gone.empty())
      return false;
    const std::size_t back = gone[static_cast<std::size_t>(pick(static_cast<int>(gone.size())))];
    // Its place: after every record whose region stands before its region.
    std::size_t at = records.size();
    while (at > 0 && heldPlace(letter, records[at - 1].first) - held.begin() >
                         static_cast<std::ptrdiff_t>(back))
      --at;
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), held[back]);
    switch (pick(3)) {
    case 0:
      insertNew(records, letter, at + 1);
      break;
    case 1:
      insertNew(records, letter, at);
      break;
    default:
      break;
    }
    return true;
  }

  void change(FileRecords &records, const std::string &letter) {
    if (records.empty()) {
      // Back from none: a record it held with new ones, or new ones only.
      if (pick(2) == 0 && comeBack(records, letter))
        return;
      for (int i = 1 + pick(2); i > 0; --i)
        insertNew(records, letter, records.size());
      return;
    }
    const auto at = static_cast<std::size_t>(pick(static_cast<int>(records.size())));
    switch (pick(5)) {
    case 0:
      insertNew(records, letter, records.size());
      break;
    case 1:
      records[at].second = "changed" + std::to_string(++made_);
      break;
    case 2:
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    case 3:
      if (comeBack(records, letter))
        break;
      [[fallthrough]];
    default:
      insertNew(records, letter, at);
    }
  }

  // Every record each file has held, in the order the file holds them, with its last values.
  std::map<std::string, FileRecords> held_;
  std::mt19937 random_;
  bool plainText_ = false;
  int made_ = 0;
};

} // namespace kivo_test
