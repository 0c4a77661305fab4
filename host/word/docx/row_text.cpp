/*
 * Builds one table row as text, in the order row, cell, runs, paragraph end, cell end, row end.
 * Runs gather in a buffer of their own, because a paragraph's attributes and properties are given
 * only at its end and must stand before them. A flag each for row, cell and run tells whether its
 * start tag still lacks the closing bracket, so that an element without children can close itself.
 */
#include "host/word/docx/row_text.h"

#include "host/word/docx/printed_text.h"

namespace host::word::docx {

// Starts the text over, so what endRow() returned for the previous row must be used before this.
void RowText::startRow(std::string_view attributes, std::string_view properties) {
  row_ = "<w:tr";
  row_ += attributes;
  rowTagOpen_ = true;
  appendInside(row_, rowTagOpen_, properties);
}

void RowText::startCell(std::string_view properties) {
  appendInside(row_, rowTagOpen_, "<w:tc");
  cellTagOpen_ = true;
  cellChild(properties);
}

void RowText::startRun(std::string_view properties) {
  closeRun();
  paragraph_ += "<w:r";
  runOpen_ = true;
  runTagOpen_ = true;
  runChild(properties);
}

// The value is written as given, so it must already be fit for a quoted attribute.
void RowText::runElement(std::string_view name, const char *attribute, std::string_view value) {
  appendInside(paragraph_, runTagOpen_, "<");
  paragraph_ += name;
  if (attribute) {
    paragraph_ += ' ';
    paragraph_ += attribute;
    paragraph_ += "=\"";
    paragraph_ += value;
    paragraph_ += '"';
  }
  paragraph_ += "/>";
}

void RowText::runText(std::string_view name, const std::string &utf8) {
  appendInside(paragraph_, runTagOpen_, "<");
  paragraph_ += name;
  paragraph_ += needsPreservedSpace(utf8) ? " xml:space=\"preserve\">" : ">";
  appendEscaped(paragraph_, utf8, false);
  paragraph_ += "</";
  paragraph_ += name;
  paragraph_ += '>';
}

void RowText::marker(std::string_view name, std::size_t id, bool inRow) {
  std::string xml = "<";
  xml += name;
  xml += " w:id=\"";
  xml += std::to_string(id);
  xml += "\"/>";
  if (inRow) {
    appendInside(row_, rowTagOpen_, xml);
    return;
  }
  // In a paragraph the marker is a sibling of the runs, so an open run has to end first.
  closeRun();
  paragraph_ += xml;
}

void RowText::endParagraph(std::string_view attributes, std::string_view properties) {
  closeRun();
  cellChild("<w:p");
  row_ += attributes;
  // Nothing was gathered here, so the buffer needs no clearing.
  if (properties.empty() && paragraph_.empty()) {
    row_ += "/>";
    return;
  }
  row_ += '>';
  row_ += properties;
  row_ += paragraph_;
  row_ += "</w:p>";
  paragraph_.clear();
}

void RowText::endCell() {
  // A tag still open means the cell got no child.
  row_ += cellTagOpen_ ? "/>" : "</w:tc>";
  cellTagOpen_ = false;
}

const std::string &RowText::endRow() {
  row_ += rowTagOpen_ ? "/>" : "</w:tr>";
  rowTagOpen_ = false;
  return row_;
}

void RowText::cellChild(std::string_view xml) { appendInside(row_, cellTagOpen_, xml); }

void RowText::runChild(std::string_view xml) { appendInside(paragraph_, runTagOpen_, xml); }

void RowText::closeRun() {
  if (runOpen_)
    paragraph_ += runTagOpen_ ? "/>" : "</w:r>";
  runOpen_ = false;
  runTagOpen_ = false;
}

} // namespace host::word::docx
