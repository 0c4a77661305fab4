// Random templates of table and paragraph REPEATs and random sequences of their data, for the
// tests that generate one document in place again and again while the data changes: the
// records of a file are added at the end or between others, removed, changed, gone to none and
// back, and a file may appear; records never change places, since in place an earlier region
// keeps its place.
#pragma once

#include "host/app/table_shapes.h"
#include "host/app/template_text.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kivo_test {

// A template's text, and the rows whose first column is merged down over two rows: the table's
// index among the document's tables and its first row.
struct RandomTemplate {
  std::string spec;
  std::vector<std::pair<std::size_t, std::size_t>> mergedDown;
};

// The records of a file, each two values; no value when the file is not there.
using FileRecords = std::optional<std::vector<std::pair<std::string, std::string>>>;

// The data of one run: the people of people.csv and the lines of lines.csv.
struct RunData {
  FileRecords people;
  FileRecords lines;
};

inline std::string csvText(const std::vector<std::pair<std::string, std::string>> &records) {
  std::string text = "#FIELD_DELIMITER ,\n";
  for (const auto &[first, second] : records)
    text += first + "," + second + "\n";
  return text;
}

class InPlaceSequences {
public:
  explicit InPlaceSequences(std::uint32_t seed) : random_(seed) {}

  RandomTemplate nextTemplate() {
    RandomTemplate made;
    std::size_t tables = 0;
    made.spec = kPeople + openFile("Lines", "lines.csv") + "\n";
    const int blocks = 1 + pick(2);
    for (int block = 0; block < blocks; ++block) {
      const TableRecords records("Row" + std::to_string(block), "People");
      switch (pick(4)) {
      case 0:
        made.spec += paragraphRepeat(records);
        break;
      case 1: {
        const Records lines("Line" + std::to_string(block), "Lines");
        made.spec += lines.start() + "Line " + lines.field(1) + tableRepeat(records, made, tables) +
                     "\n" + lines.end() + "Lines end\n";
        break;
      }
      default:
        made.spec += "Table " + std::to_string(block) + tableRepeat(records, made, tables) + "\n";
      }
    }
    made.spec += "End.";
    return made;
  }

  // The data of `runs` runs, each a change or two of the one before.
  std::vector<RunData> nextSequence(int runs) {
    std::vector<RunData> sequence;
    RunData data{firstRecords("P"), firstRecords("l")};
    sequence.push_back(data);
    while (static_cast<int>(sequence.size()) < runs) {
      for (int change = 1 + pick(2); change > 0; --change)
        this->change(pick(3) == 0 ? data.lines : data.people, pick(3) == 0 ? "l" : "P");
      sequence.push_back(data);
    }
    return sequence;
  }

private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

  // A cell's text beside its fields: letters, a tab, a line break, a paragraph of the cell, and
  // the characters that stand for others while a row is kept as text.
  std::string cellText() {
    static const char *const pieces[] = {"a", "b c", "\t", "\v", "\\", "\u00B6", "^", "`"};
    std::string text;
    for (int i = pick(4); i > 0; --i)
      text += pieces[pick(static_cast<int>(std::size(pieces)))];
    return text;
  }

  // The text of a cell around its fields; none of its paragraphs starts with "^", which would
  // start a table in the cell.
  std::string cell(const std::string &fields) {
    std::string text = cellText() + fields + cellText();
    for (std::size_t at = 0; at < text.size(); ++at)
      if (text[at] == '^' && (at == 0 || text[at - 1] == '\\'))
        text.insert(at, "x");
    return text;
  }

  std::string paragraphRepeat(const Records &records) {
    std::string body = records.field(1) + cellTextOutsideTables();
    if (pick(2) == 0)
      body += "\n" + records.field(2);
    return "Names: " + records.start() + body + "; " + records.end() + "\n";
  }

  // The cell's text outside a table: a backslash stands as it is there.
  std::string cellTextOutsideTables() {
    std::string text = cellText();
    for (char &c : text)
      if (c == '\\')
        c = ' ';
    return text;
  }

  // A table repeated over the records: a heading row or none, one or two repeated rows of one
  // to three cells, the first column merged down over two repeated rows or not.
  std::string tableRepeat(const TableRecords &records, RandomTemplate &made, std::size_t &tables) {
    const int columns = 1 + pick(3);
    const bool heading = pick(2) == 0;
    const int repeatedRows = 1 + pick(2);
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
        text += cell(pick(2) == 0 ? records.field(1 + (row + column) % 2) : "");
        if (row + 1 == repeatedRows && column + 1 == columns)
          text += records.repeatEnd();
      }
      text += "\n";
    }
    if (repeatedRows == 2 && pick(2) == 0)
      made.mergedDown.emplace_back(tables, heading ? 1 : 0);
    ++tables;
    return text + "{{ENDMAST " + master + "}}";
  }

  FileRecords firstRecords(const std::string &letter) {
    switch (pick(6)) {
    case 0:
      return std::nullopt;
    case 1:
      return std::vector<std::pair<std::string, std::string>>{};
    default: {
      std::vector<std::pair<std::string, std::string>> records;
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

  void change(FileRecords &file, const std::string &letter) {
    if (!file) {
      // A file that appears.
      file.emplace();
      for (int i = pick(3); i > 0; --i)
        file->push_back(newRecord(letter));
      return;
    }
    auto &records = *file;
    if (records.empty()) {
      // Back from none.
      for (int i = 1 + pick(2); i > 0; --i)
        records.push_back(newRecord(letter));
      return;
    }
    const auto at = static_cast<std::ptrdiff_t>(pick(static_cast<int>(records.size())));
    switch (pick(5)) {
    case 0:
      records.push_back(newRecord(letter));
      break;
    case 1:
      records.insert(records.begin() + at, newRecord(letter));
      break;
    case 2:
      records.erase(records.begin() + at);
      break;
    case 3:
      records[static_cast<std::size_t>(at)].second = "changed" + std::to_string(++made_);
      break;
    default:
      records.clear();
    }
  }

  std::mt19937 random_;
  int made_ = 0;
};

} // namespace kivo_test
