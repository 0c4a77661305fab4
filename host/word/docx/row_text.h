// A table row written straight as text, byte for byte as its tree prints: a report's table has a
// row per record, and a tree each costs more than the rest of the row's save. Properties come
// printed; an element left empty closes itself, as a printed one does.
#pragma once

#include <string>
#include <string_view>

namespace host::word::docx {

class RowText {
public:
  // The w:tr start tag with `attributes` (printed, each after a blank), then its w:trPr
  // (printed, or "").
  void startRow(std::string_view attributes, std::string_view properties);
  // A w:tc, then its w:tcPr (printed, or "").
  void startCell(std::string_view properties);
  // A run of the cell's current paragraph, then its w:rPr (printed, or "").
  void startRun(std::string_view properties);
  bool inRun() const { return runOpen_; }
  // An empty element of the run, with one attribute when `attribute` is given; the value needs no
  // escaping.
  void runElement(std::string_view name, const char *attribute = nullptr,
                  std::string_view value = {});
  // A text element of the run, keeping its spaces; `utf8` is escaped as a tree prints it.
  void runText(std::string_view name, const std::string &utf8);
  // An empty element with a w:id: a range's marker, among the paragraph's runs or, `inRow`,
  // after the row's cells.
  void marker(std::string_view name, std::size_t id, bool inRow);
  // Ends the run: what follows starts another.
  void breakRun() { closeRun(); }
  // Ends the paragraph that the runs since the last one make up: its start tag with
  // `attributes` (printed, each after a blank), its w:pPr (printed, or "") and the runs.
  void endParagraph(std::string_view attributes, std::string_view properties);
  void endCell();
  // Ends the row and gives its text, which is cleared when the next row starts.
  const std::string &endRow();

private:
  void cellChild(std::string_view xml);
  void runChild(std::string_view xml);
  void closeRun();

  std::string row_;
  std::string paragraph_;    // the runs of the paragraph not ended yet
  bool rowTagOpen_ = false;  // the row's start tag waits for its first child
  bool cellTagOpen_ = false; // the cell's start tag waits for its first child
  bool runOpen_ = false;
  bool runTagOpen_ = false; // the run's start tag waits for its first child
};

} // namespace host::word::docx
