// A document generated in place again and again through the real program while its data
// changes, set beside a first run of a fresh copy of its template over the same data: what
// each shows, how each run ended.
#pragma once

#include "host/app/acted_on_layout.h"
#include "host/app/kivo_program.h"
#include "host/app/template_text.h"
#include "host/word/docx/docx_document.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kivo_test {

// How a run ended and what the document shows after it, with the marks a word processor lays it
// out by.
struct InPlaceRun {
  int status = -1;
  std::string err;
  std::string shown;
  std::string seen;       // the text alone, as ShownLayout has it
  bool unchanged = false; // the file is byte for byte what it was before the run
};

// Two rows of a table, each cell of the first column merged with the one below it.
inline void mergeFirstColumnDown(const std::filesystem::path &path) {
  auto opened = host::word::docx::openDocx(path);
  host::word::Table &table = *opened.document->tables().front();
  table.row(0).cell(0).editProperties().keptXml = "<w:vMerge w:val=\"restart\"/>";
  table.row(1).cell(0).editProperties().keptXml = "<w:vMerge/>";
  host::word::docx::saveDocx(*opened.document, opened.package, path);
}

// The cells that continue a merge no cell above them is part of, as "row R cell C" lines: a word
// processor draws each broken.
inline std::string mergesStartingNowhere(const std::filesystem::path &path) {
  const auto opened = host::word::docx::openDocx(path);
  const auto merged = [](const host::word::TableRow &row, std::size_t cell, const char *form) {
    return cell < row.cellCount() &&
           row.cell(cell).properties().keptXml.find(form) != std::string::npos;
  };
  std::string broken;
  for (const host::word::Table *table : opened.document->tables())
    for (std::size_t row = 0; row < table->rowCount(); ++row)
      for (std::size_t cell = 0; cell < table->row(row).cellCount(); ++cell)
        if ((merged(table->row(row), cell, "<w:vMerge/>") ||
             merged(table->row(row), cell, "w:val=\"continue\"")) &&
            (row == 0 || !merged(table->row(row - 1), cell, "<w:vMerge")))
          broken += "row " + std::to_string(row) + " cell " + std::to_string(cell) + "\n";
  return broken;
}

class InPlaceRunsTest : public KivoProgramTest {
protected:
  // The file's content, or no file at all.
  void writeData(const std::string &name, const std::optional<std::string> &content) {
    const std::filesystem::path path = folder_.path() / name;
    if (content)
      std::ofstream(path, std::ios::binary) << *content;
    else
      std::filesystem::remove(path);
  }

  // Generates the document in place and keeps it; road "refuse" refuses the filled copy.
  InPlaceRun generateInPlace(const std::filesystem::path &document, const std::string &road) {
    std::map<std::string, std::string> settings;
    if (!road.empty())
      settings.emplace("KIVO_FILLED_COPY", road);
    const std::string before = readFile(document);
    const KivoRun generated = run({"run", "GenerateBatch", document.string(), "--save"}, settings);
    InPlaceRun read = readInPlace(document);
    read.status = generated.status;
    read.err = generated.err;
    read.unchanged = readFile(document) == before;
    return read;
  }

  // What the document shows as it stands.
  static InPlaceRun readInPlace(const std::filesystem::path &document) {
    const auto read = host::word::docx::openDocx(document);
    InPlaceRun shown;
    shown.shown = ActedOnLayout(*read.document).text();
    shown.seen = ShownLayout(*read.document).text();
    return shown;
  }

  // The first in-place run of a fresh copy of the template, which `write` makes, over the data as
  // it stands; its messages name the document's files (its earlier version's too) in place of
  // the copy's.
  template <typename WriteTemplate>
  InPlaceRun firstRunOfFreshCopy(WriteTemplate write, const std::filesystem::path &document,
                                 const std::string &road) {
    const std::filesystem::path fresh = document.parent_path() / "fresh.docx";
    write(fresh);
    InPlaceRun first = generateInPlace(fresh, road);
    // The copy's name starts a path's last part or a place in parentheses.
    const std::string stem = document.stem().string();
    for (std::size_t at = first.err.find("fresh"); at != std::string::npos;
         at = first.err.find("fresh", at + 1))
      if (at > 0 && (first.err[at - 1] == '/' || first.err[at - 1] == '('))
        first.err.replace(at, 5, stem);
    return first;
  }
};

} // namespace kivo_test
