// Templates of tables past the flat table, with the report each gives or the template error it
// stops with: the people of people.csv (P1 Ann, P2 Bob, P3 Cleo) in tables in cells, in rows
// holding tables, and in a cell of a static table.
#pragma once

#include "host/app/template_text.h"

#include <string>
#include <vector>

namespace kivo_test {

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
  const std::string nestedRefusal =
      "The REPEAT repeats the rows of a table that stands in a cell of another table";
  return {
      {"a table REPEAT in a cell of a static table",
       kPeople + "\n|Outer left|" + kInnerTable + "\n|second|row\nAfter",
       "People\n|Outer left|" + kInnerRows + "|\n|second|row|\nAfter\n", 2, nestedRefusal},
      {"a table REPEAT in a one-cell layout table", kPeople + "\n|" + kInnerTable + "\nAfter",
       "People\n|" + kInnerRows + "|\nAfter\n", 2, nestedRefusal},
      {"a table REPEAT in the second row of a static table",
       kPeople + "\n|first|row\n|Outer left|" + kInnerTable + "\nAfter",
       "People\n|first|row|\n|Outer left|" + kInnerRows + "|\nAfter\n", 2, nestedRefusal},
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
