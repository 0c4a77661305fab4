// Random templates of table and paragraph REPEATs and random sequences of their data, for the
// tests that generate one document in place again and again while the data changes: the
// records of a file are added at the end or between others, changed, removed, gone to none, and
// come to a file that had none or was not there; records never change places, since in place an
// earlier region keeps its place.
#pragma once

#include "host/app/table_shapes.h"
#include "host/app/template_text.h"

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

class InPlaceSequences {
public:
  explicit InPlaceSequences(std::uint32_t seed) : random_(seed) {}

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
    RunData data{firstRecords("P"), std::nullopt};
    if (pick(4) != 0)
      data.lines = firstRecords("l");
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
      sequence.push_back(data);
    }
    return sequence;
  }

private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

  // Text beside the fields: letters, a tab, a line break, and the characters that stand for marks
  // while a table region is text (the field separator, the soft-return alias, the pilcrow and the
  // escape) as themselves; in a cell, a second paragraph too.
  std::string looseText(bool inCell) {
    static const char *const pieces[] = {"a",   "b c",    "\t",     "\v", "`",
                                         "a^b", "\u00B6", "\u241B", "\\"};
    const int kinds = static_cast<int>(std::size(pieces)) - (inCell ? 0 : 1);
    std::string made;
    for (int i = pick(4); i > 0; --i)
      made += pieces[pick(kinds)];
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
        records.push_back(newRecord(letter));
      return records;
    }
    }
  }

  std::pair<std::string, std::string> newRecord(const std::string &letter) {
    ++made_;
    return {letter + std::to_string(made_), pick(4) == 0 ? "" : "v" + std::to_string(made_)};
  }

  void change(FileRecords &records, const std::string &letter) {
    if (records.empty()) {
      // Back from none.
      for (int i = 1 + pick(2); i > 0; --i)
        records.push_back(newRecord(letter));
      return;
    }
    const auto at = static_cast<std::ptrdiff_t>(pick(static_cast<int>(records.size())));
    switch (pick(4)) {
    case 0:
      records.push_back(newRecord(letter));
      break;
    case 1:
      records[static_cast<std::size_t>(at)].second = "changed" + std::to_string(++made_);
      break;
    case 2:
      records.erase(records.begin() + at);
      break;
    default:
      records.insert(records.begin() + at, newRecord(letter));
    }
  }

  std::mt19937 random_;
  int made_ = 0;
};

} // namespace kivo_test
