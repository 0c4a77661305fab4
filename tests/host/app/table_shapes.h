// Templates of tables past the flat table, with the report each gives or the template error it
// stops with: the people of people.csv (P1 Ann, P2 Bob, P3 Cleo) in tables in cells, in rows
// holding tables, and in a cell of a static table; the files of the folder tree (a.csv with two
// records, b.csv with one) as rows each holding a table of its records.
#pragma once

#include "host/app/template_text.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kivo_test {

// The data the shapes read, written into the folder.
inline void writeTableShapesData(const std::filesystem::path &folder) {
  std::ofstream(folder / "people.csv") << "#FIELD_DELIMITER ,\nP1,Ann\nP2,Bob\nP3,Cleo\n";
  std::filesystem::create_directories(folder / "tree");
  std::ofstream(folder / "tree" / "a.csv") << "#FIELD_DELIMITER ,\na1,x\na2,y\n";
  std::ofstream(folder / "tree" / "b.csv") << "#FIELD_DELIMITER ,\nb1,z\n";
}

// A REPEAT over table rows: its MASTER carries TABLEINFO.
struct TableRecords : Records {
  using Records::Records;
  std::string masterStart() const { return "{{MASTER " + tableMaster() + "}}"; }
  std::string masterEnd() const { return "{{ENDMAST " + tableMaster() + "}}"; }
  std::string repeatStart() const { return "{{REPEAT " + repeat + "}}"; }
  std::string repeatEnd() const { return "{{ENDREP " + repeat + "}}"; }
  std::string tableMaster() const { return master + "TABLEINFO:A:0:"; }
};

inline const TableRecords people("Row", "People");
// The first paragraph, which a MASTER before a table ends.
inline const std::string kPeople = "People" + openFile("People", "people.csv");

// The three people as rows of a table in a cell, between "Inner:" and "inner end".
inline const std::string kInnerTable =
    "Inner:" + people.masterStart() + "\\^" + people.repeatStart() + people.field(1) + "^" +
    people.field(2) + people.repeatEnd() + "\\" + people.masterEnd() + "inner end";
inline const std::string kInnerRows = "Inner: / {|P1|Ann|;|P2|Bob|;|P3|Cleo|} / inner end";

// A row per file of the folder tree, its last cell holding a table of that file's records.
inline std::string fileRowsWithRecordTables() {
  const std::string fileRepeat = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
  const std::string fileMaster = "M" + fileRepeat.substr(1) + "TABLEINFO:A:0:";
  const std::string fileName = "F:Files:FileSys:File::SimpleName:SAAA:";
  const TableRecords lines("Line", "Files");
  return "Files{{OPEN C:Dir:FileSys:Directory:Filename=tree}}{{MASTER " + fileMaster + "}}\n|" +
         "{{REPEAT " + fileRepeat + "}}{{DISPLAY " + fileName + "}}X{{ENDDISP " + fileName +
         "}}|Records:" + lines.masterStart() + "\\^" + lines.repeatStart() + lines.field(1) + "^" +
         lines.field(2) + lines.repeatEnd() + "\\" + lines.masterEnd() + "end{{ENDREP " +
         fileRepeat + "}}\n{{ENDMAST " + fileMaster + "}}After";
}

// The people's table whose REPEAT takes two rows, their cells as given.
inline std::string twoRepeatedRows(const std::string &first, const std::string &second) {
  return kPeople + people.masterStart() + "\n|" + people.repeatStart() + first + "\n|" + second +
         people.repeatEnd() + "\n" + people.masterEnd() + "After";
}

// A report, or the start of the template error the run stops with.
struct TableShape {
  const char *name;
  std::string spec;
  std::string report;
  std::size_t tables;
  std::string error;
};

// Each shape's template, and its report (with its count of tables, those in cells too) or the
// start of its template error.
inline std::vector<TableShape> tableShapes() {
  return {
      {"a table REPEAT in a cell of a static table",
       kPeople + "\n|Outer left|" + kInnerTable + "\n|second|row\nAfter",
       "People\n|Outer left|" + kInnerRows + "|\n|second|row|\nAfter\n", 2, ""},
      {"a table REPEAT in a one-cell layout table", kPeople + "\n|" + kInnerTable + "\nAfter",
       "People\n|" + kInnerRows + "|\nAfter\n", 2, ""},
      {"a table REPEAT with a heading row in a cell of a static table",
       kPeople + "\n|Outer left|Inner:{{MASTER " + people.master + "TABLEINFO:A:1:}}\\^Id^Name\\^" +
           people.repeatStart() + people.field(1) + "^" + people.field(2) + people.repeatEnd() +
           "\\{{ENDMAST " + people.master + "TABLEINFO:A:1:}}inner end\n|second|row\nAfter",
       "People\n|Outer left|Inner: / {|Id|Name|;|P1|Ann|;|P2|Bob|;|P3|Cleo|} / inner end|\n"
       "|second|row|\nAfter\n",
       2, ""},
      {"a table REPEAT in the second row of a static table",
       kPeople + "\n|first|row\n|Outer left|" + kInnerTable + "\nAfter",
       "People\n|first|row|\n|Outer left|" + kInnerRows + "|\nAfter\n", 2, ""},
      {"a row REPEAT whose last cell holds a table REPEAT", fileRowsWithRecordTables(),
       "Files\n|a.csv|Records: / {|a1|x|;|a2|y|} / end|\n|b.csv|Records: / {|b1|z|} / end|\n"
       "After\n",
       3, ""},
      {"an ENDREP in a middle cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) +
           people.repeatEnd() + "|" + people.field(2) + "\n" + people.masterEnd() + "After",
       "", 0, "The ENDREP of a REPEAT over a table row stands before the row's last cell"},
      {"a static table in the repeated row's last cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) + "|" +
           people.field(2) + "\\^s1^s2\\tail" + people.repeatEnd() + "\n" + people.masterEnd() +
           "After",
       "People\n|P1|Ann / {|s1|s2|} / tail|\n|P2|Bob / {|s1|s2|} / tail|\n"
       "|P3|Cleo / {|s1|s2|} / tail|\nAfter\n",
       4, ""},
      {"a static table ending the repeated row's last cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) + "|" +
           people.field(2) + "\\^s1^s2\\" + people.repeatEnd() + "\n" + people.masterEnd() +
           "After",
       "People\n|P1|Ann / {|s1|s2|}|\n|P2|Bob / {|s1|s2|}|\n|P3|Cleo / {|s1|s2|}|\nAfter\n", 4, ""},
      {"a static table alone in the repeated row's last cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) +
           "|^s1^s2\\" + people.repeatEnd() + "\n" + people.masterEnd() + "After",
       "", 0,
       "The repeated table row holds a table in a cell before its last, or at the very start"},
      {"a static table in the repeated row's first cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) +
           "\\^s1^s2\\tail|" + people.field(2) + people.repeatEnd() + "\n" + people.masterEnd() +
           "After",
       "People\n|P1 / {|s1|s2|} / tail|Ann|\n|P2 / {|s1|s2|} / tail|Bob|\n"
       "|P3 / {|s1|s2|} / tail|Cleo|\nAfter\n",
       4, "The repeated table row holds a table in a cell before its last"},
      {"a static table in a repeated row of one cell",
       kPeople + people.masterStart() + "\n|" + people.repeatStart() + people.field(1) +
           "\\^s1^s2\\tail" + people.repeatEnd() + "\n" + people.masterEnd() + "After",
       "People\n|P1 / {|s1|s2|} / tail|\n|P2 / {|s1|s2|} / tail|\n|P3 / {|s1|s2|} / tail|\n"
       "After\n",
       4, ""},
      {"a static table in the last cell of the first of two repeated rows",
       twoRepeatedRows(people.field(1) + "|first\\^s1^s2\\tail", people.field(2) + "|second"), "",
       0, "The repeated table row holds a table in a cell before its last"},
      {"a static table in a middle cell of the second of two repeated rows",
       twoRepeatedRows(people.field(1) + "|first", people.field(2) + "\\^s1^s2\\tail|second"), "",
       0, "The repeated table row holds a table in a cell before its last"},
      {"a static table starting the last cell of two repeated rows",
       twoRepeatedRows(people.field(1) + "|first", people.field(2) + "|^s1^s2\\second"), "", 0,
       "The repeated table row holds a table in a cell before its last, or at the very start"},
      {"a static table in the last cell of two repeated rows",
       twoRepeatedRows(people.field(1) + "|first", people.field(2) + "|second\\^s1^s2\\tail"),
       "People\n|P1|first|\n|Ann|second / {|s1|s2|} / tail|\n|P2|first|\n"
       "|Bob|second / {|s1|s2|} / tail|\n|P3|first|\n|Cleo|second / {|s1|s2|} / tail|\nAfter\n",
       4, ""},
      {"a total row after the repeated row",
       kPeople + "{{MASTER " + people.master + "TABLEINFO:A:1:}}\n|Id|Name\n|" +
           people.repeatStart() + people.field(1) + "|" + people.field(2) + people.repeatEnd() +
           "\n|Total|3\n{{ENDMAST " + people.master + "TABLEINFO:A:1:}}After",
       "", 0, "The table of a REPEAT over a table row goes on after the repeated row"},
      {"a total in a table of its own after the ENDMAST",
       kPeople + "{{MASTER " + people.master + "TABLEINFO:A:1:}}\n|Id|Name\n|" +
           people.repeatStart() + people.field(1) + "|" + people.field(2) + people.repeatEnd() +
           "\n{{ENDMAST " + people.master + "TABLEINFO:A:1:}}\n|Total|3\nAfter",
       "People\n|Id|Name|\n|P1|Ann|\n|P2|Bob|\n|P3|Cleo|\n\n|Total|3|\nAfter\n", 2, ""},
      {"a paragraph REPEAT in a cell of a static table of two rows",
       kPeople + "\n|Head|Names: " + people.start() + people.field(2) + "; " + people.end() +
           "\n|second|row\nAfter",
       "People\n|Head|Names: Ann; Bob; Cleo; |\n|second|row|\nAfter\n", 1, ""},
      {"a paragraph REPEAT in a cell of a static table of one row",
       kPeople + "\n|Head|Names: " + people.start() + people.field(2) + "; " + people.end() +
           "\nAfter",
       "People\n|Head|Names: Ann; Bob; Cleo; |\nAfter\n", 1, ""},
  };
}

} // namespace kivo_test
