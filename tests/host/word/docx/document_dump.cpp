/*
 * Reads a document through its accessors and streams what it finds into one string, kind by kind
 * in a fixed order, starting with the text and ending with the attached template. The small
 * helpers each turn one value into text, and tables go through a function that calls itself for
 * nested ones. Nothing is sorted or remembered between calls, so things of one kind appear in the
 * order the document hands them out. A change to the wording here shows in every comparison with a
 * stored dump.
 */
#include "host/word/docx/document_dump.h"

#include "host/word/docx/utf.h"

#include <sstream>

namespace docx_test {

namespace {

using namespace host::word;
using host::word::docx::toUtf8;

// Characters below 32 stand for marks and objects in the text and would be invisible or break the
// line, so they are written as numbers: "a\r" becomes "a<13>".
std::string visible(std::u16string_view text) {
  std::string out;
  for (char16_t c : text)
    out += c < 32 ? "<" + std::to_string(c) + ">" : toUtf8(std::u16string(1, c));
  return out;
}

// XML kept for the writer, when there is any.
std::string kept(const char *what, const std::string &xml) {
  // The leading blank is part of the result, so callers can chain these without separators and a
  // line without kept XML shows no empty label.
  return xml.empty() ? "" : std::string(" ") + what + " " + xml;
}

std::string range(TextRange r) {
  // The end is exclusive: a range from 0 to 5 is written "[0,5)" and covers five characters.
  return "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
}

std::string format(const CharFormat &f) {
  std::ostringstream out;
  // Colours are written in hexadecimal. The switch back to decimal is needed because the setting
  // stays on the stream: without it language 1033 would appear as 409.
  out << toUtf8(f.fontName) << " " << f.size << (f.bold ? " bold" : "")
      << (f.italic ? " italic" : "") << " u" << f.underline << " c" << std::hex << f.color << " sh"
      << f.shading << std::dec << (f.hidden ? " hidden" : "") << " lang" << f.languageId
      << " style'" << toUtf8(f.style) << "'" << kept("kept", f.keptXml);
  return out.str();
}

std::string border(const Border &b) {
  return std::to_string(b.lineStyle) + "/" + std::to_string(b.lineWidth) + "/" +
         std::to_string(b.color);
}

std::string value(const PropertyValue &v) {
  std::ostringstream out;
  std::visit(
      [&](const auto &x) {
        // A UTF-16 string cannot be streamed into a narrow stream, so it is converted and quoted;
        // the other alternatives are printed by their own operator. The choice is made at compile
        // time because both branches would otherwise have to compile for every type.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::u16string>)
          out << "'" << toUtf8(x) << "'";
        else
          out << x;
      },
      v);
  return out.str();
}

// Each level indents by two blanks, with rows two and cells four further in: at depth 1 the table
// stands at 2, its rows at 4 and its cells at 6.
void dumpTable(std::ostringstream &out, const Document &d, const Table &table, int depth) {
  out << std::string(depth * 2, ' ') << "table " << range(d.tableRange(table)) << " borders";
  for (const Border &b : table.properties.borders)
    out << " " << border(b);
  out << kept("kept", table.properties.keptXml) << kept("grid", table.properties.gridXml)
      << kept("element", table.properties.elementXml) << "\n";
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    const TableRow &row = table.row(r);
    out << std::string(depth * 2 + 2, ' ') << "row " << r << (row.heading ? " heading" : "")
        << kept("kept", row.keptXml) << kept("element", row.elementXml) << "\n";
    for (std::size_t c = 0; c < row.cellCount(); ++c) {
      const CellProperties &cell = row.cell(c).properties();
      out << std::string(depth * 2 + 4, ' ') << "cell " << range(d.cellRange(table, r, c))
          << " width " << cell.width;
      for (const Border &b : cell.borders)
        out << " " << border(b);
      out << kept("kept", cell.keptXml) << "\n";
    }
  }
  // Nested tables follow after all rows of the outer one, not inside their cell; their range tells
  // where they belong.
  for (const Table *nested : d.nestedTables(table))
    dumpTable(out, d, *nested, depth + 1);
}

} // namespace

std::string dump(const Document &d) {
  std::ostringstream out;
  const Position length = d.length();
  out << "text " << visible(d.rawText({0, length})) << "\n";
  // Runs of the same character formatting are one run, whatever else their styles hold.
  Position at = 0, from = 0;
  std::string current;
  for (const StyledRun &run : d.runs({0, length})) {
    const std::string text = format(d.charFormat(run.style.charFormat));
    // A pending run is written when the format text changes. Runs of 3 and 4 characters in one
    // format and 5 in another give [0,7) and [7,12). On the first pass nothing is pending yet, and
    // the comparison of positions keeps an empty run from being written.
    if (text != current && at > from) {
      out << "run " << range({from, at}) << " " << current << "\n";
      from = at;
    }
    current = text;
    at += run.length;
  }
  // The loop writes a run only when the next one differs, so the last is still pending here.
  out << "run " << range({from, at}) << " " << current << "\n";
  for (std::size_t i = 1; i <= d.paragraphCount(); ++i) {
    const TextRange p = d.paragraphByIndex(i);
    const ParagraphFormat f = d.paragraphFormatAt(p.start);
    // A file keeps no paragraph formatting for the end of a row.
    if (const auto cell = d.cellAt(p.start); cell && cell->cell < 0) {
      out << "paragraph " << range(p) << " row end\n";
      continue;
    }
    out << "paragraph " << range(p) << " '" << toUtf8(f.style) << "' list " << f.listLevel << "/"
        << f.numbering << kept("kept", f.keptXml) << kept("section", f.sectionXml)
        << kept("element", f.elementXml) << "\n";
  }
  for (std::size_t i = 1; i <= d.commentCount(); ++i) {
    const Comment &c = d.commentByIndex(i);
    out << "comment " << i << " mark " << d.commentMark(c) << " scope " << range(d.commentScope(c))
        << " initials '" << toUtf8(c.initials) << "' author '" << toUtf8(c.author) << "' date "
        << c.date << " text " << visible(d.commentText(c)) << "\n";
  }
  for (std::size_t i = 1; i <= d.fieldCount(); ++i) {
    const Field &f = d.fieldByIndex(i);
    const FieldBounds b = d.fieldBounds(f);
    out << "field " << b.begin << " " << b.separator << " " << b.end << " type " << d.fieldType(f)
        << " code " << visible(d.fieldCode(f)) << "\n";
  }
  for (const Bookmark *b : d.bookmarks())
    out << "bookmark " << toUtf8(b->name) << " " << range(d.bookmarkRange(*b)) << "\n";
  for (const Wrapper *w : d.wrappers())
    out << "wrapper " << int(w->level) << " " << range(d.wrapperRange(*w)) << " " << w->xml << "\n";
  for (std::size_t i = 1; i <= d.pictureCount(); ++i) {
    const Picture &p = d.pictureByIndex(i);
    const PictureData &data = p.data;
    // Only the number of bytes is written, not their content, and a picture without bytes counts
    // as 0.
    out << "picture " << d.picturePosition(p) << " bytes " << (data.bytes ? data.bytes->size() : 0)
        << " type " << data.contentType << " link '" << data.linkedFile << "' saved "
        << data.savedWithDocument << " size " << data.width << "x" << data.height << " natural "
        << data.naturalWidth << "x" << data.naturalHeight << " crop " << data.cropLeft << ","
        << data.cropTop << "," << data.cropRight << "," << data.cropBottom << " border "
        << data.border.lineStyle << "/" << data.border.lineWidth << "/" << data.border.color
        << "\n";
  }
  for (std::size_t i = 1; i <= d.inlineObjectCount(); ++i) {
    const InlineObject &o = d.inlineObjectByIndex(i);
    out << "object " << d.inlineObjectPosition(o) << " char " << int(o.character) << "\n";
  }
  // Outer tables start at depth 0, and the recursion takes care of those inside them.
  for (const Table *table : d.tables())
    dumpTable(out, d, *table, 0);
  for (const Revision *r : d.revisions())
    out << "revision " << int(r->kind) << " " << range(d.revisionRange(*r)) << " '"
        << toUtf8(r->author) << "' " << r->date << "\n";
  for (const auto &[number, p] : d.properties.builtIn)
    out << "builtin " << number << " " << p.type << " " << value(p.value) << "\n";
  for (const DocumentProperty &p : d.properties.custom)
    out << "custom " << toUtf8(p.name) << " " << p.type << " " << value(p.value) << "\n";
  out << "template '" << d.attachedTemplate << "'\n";
  return out.str();
}

} // namespace docx_test
