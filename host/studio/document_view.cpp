/*
 * Turns a stretch of a Word document into the JSON the page draws. The constructor of ViewBuilder
 * reads the piece's raw text once, marks the characters a field hides, and lays hyperlinks over
 * the document's positions; blocks() then walks from mark to mark and calls itself through
 * tableBlock() for what the cells hold. Positions stay the document's own throughout, so a lookup
 * in the piece's text or hidden flags subtracts the piece's start. Both entry points count in
 * top-level blocks and share blocksBetween().
 */
#include "host/studio/document_view.h"

#include "host/com/bstr.h"
#include "host/studio/position_steps.h"
#include "host/studio/template_regions.h"
#include "host/studio/top_level_blocks.h"
#include "host/win32/hex_digit.h"
#include "host/word/model/formats.h"
#include "host/word/model/word_chars.h"

#include <algorithm>
#include <cstdio>

namespace host::studio {

using host::com::utf8FromUtf16;
using host::win32::hexDigitValue;
using host::word::Position;
using host::word::TextRange;
namespace wch = host::word::wch;
using nlohmann::json;

namespace {

// Word keeps colours as blue-green-red integers.
std::string cssColour(std::int32_t colour) {
  char text[8];
  const auto value = static_cast<std::uint32_t>(colour);
  // Red is the lowest byte, so 0x0000FF gives "#ff0000": seven characters, which fill the buffer
  // with the closing zero.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", value & 0xFF, value >> 8 & 0xFF,
                value >> 16 & 0xFF);
  return text;
}

// The paragraph's alignment from the properties the reader kept ("left" when none is set).
std::string alignmentOf(const std::string &keptXml) {
  // Found as plain text, so the reader must keep the element in exactly this spelling.
  const std::string mark = "<w:jc w:val=\"";
  const std::size_t at = keptXml.find(mark);
  if (at == std::string::npos)
    return "left";
  const std::string value =
      keptXml.substr(at + mark.size(), keptXml.find('"', at + mark.size()) - at - mark.size());
  if (value == "center" || value == "right")
    return value;
  // Word's two ways of filling a line both become HTML's one; a value not named here is shown as
  // left.
  return value == "both" || value == "distribute" ? "justify" : "left";
}

// The object's text as a person reads it: its arguments keep a character the text reserves as
// a backslash, "x" and two hexadecimal digits.
std::u16string readableLink(const std::u16string &text) {
  std::u16string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // With fewer than four characters left both digits are -1, so a cut-off escape is copied as it
    // stands.
    const int high = i + 3 < text.size() ? hexDigitValue(text[i + 2]) : -1;
    const int low = i + 3 < text.size() ? hexDigitValue(text[i + 3]) : -1;
    // "\x22" gives 2 * 16 + 2 = 34, a double quote. For a backslash at the very end, text[i + 1]
    // is the string's closing zero, which fails the test.
    if (text[i] == u'\\' && text[i + 1] == u'x' && high >= 0 && low >= 0) {
      shown += static_cast<char16_t>(high * 16 + low);
      // The loop's own step passes the fourth character, and the decoded one is not looked at
      // again.
      i += 3;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

// Builds the blocks of one piece of the story, reading only what they show: the piece's text, the
// fields and hyperlinks that reach into it, the regions over it.
class ViewBuilder {
public:
  ViewBuilder(const host::word::Document &document, TextRange piece, ShownPictures &pictures)
      : document_(document), pictures_(pictures), piece_(piece), text_(document.rawText(piece)),
        hidden_(text_.size(), false), depth_(regionDepthsIn(document, piece)) {
    std::vector<std::pair<TextRange, json>> links;
    for (const auto *field : document.fieldsIn(piece)) {
      // A field with begin 10, separator 20 and end 26 hides 10 to 20 and 26, and leaves 21 to 25
      // to be shown. Without a separator there is no result, and the whole field is hidden.
      const auto bounds = document.fieldBounds(*field);
      // The code is not shown, nor the field's own characters; the result is.
      const Position codeEnd = bounds.separator >= 0 ? bounds.separator : bounds.end;
      // Clipped to the piece, since a field may begin before it or end after it.
      for (Position p = std::max(bounds.begin, piece.start); p <= codeEnd && p < piece.end; ++p)
        hidden_[p - piece.start] = true;
      // Tested apart from the code, as the end may lie in this piece when the code lies wholly
      // before it.
      if (bounds.end >= piece.start && bounds.end < piece.end)
        hidden_[bounds.end - piece.start] = true;
      if (bounds.separator < 0 || document.fieldType(*field) != host::word::field_type::Hyperlink)
        continue;
      const auto target = host::word::Document::hyperlinkTarget(document.fieldCode(*field));
      // Where its text starts tells the link's pieces from another link's to the same place.
      json link = {{"address", utf8FromUtf16(target.address)},
                   {"subAddress", utf8FromUtf16(target.subAddress)},
                   {"start", bounds.separator + 1}};
      if (!target.screenTip.empty())
        link["screenTip"] = utf8FromUtf16(target.screenTip);
      links.push_back({{bounds.separator + 1, bounds.end}, std::move(link)});
    }
    // A hyperlink inside another's result counts as the outer one.
    std::sort(links.begin(), links.end(),
              [](const auto &a, const auto &b) { return a.first.start < b.first.start; });
    // Sorted by start, an outer link comes before those inside it: after one over 10 to 30, one
    // that starts at 15 is skipped. An empty result is skipped too, as no character could carry
    // it.
    Position linksEnd = 0;
    for (auto &[result, target] : links) {
      if (result.start < linksEnd || result.end <= result.start)
        continue;
      // The index is the place the target takes in links_ a few lines below, so the two must stay
      // in step.
      link_.from(result.start, static_cast<int>(links_.size()));
      link_.from(result.end, -1);
      linksEnd = result.end;
      links_.push_back(std::move(target));
    }
  }

  // The range must lie in the piece and start where a block starts. Each pass goes on behind the
  // block it has built, so a table's inner paragraphs are not met again here.
  json blocks(TextRange range) {
    json blocks = json::array();
    Position p = range.start;
    while (p < range.end) {
      if (const auto *table = tableAt(p, range)) {
        blocks.push_back(tableBlock(*table));
        p = document_.tableRange(*table).end;
        continue;
      }
      const Position end = paragraphMark(p, range);
      // When no mark comes before the range's end, its last position stands in for one: in a range
      // 0 to 10, `end` is 10 and is cut to 9, which keeps the format lookup inside the range.
      blocks.push_back(paragraphBlock(p, std::min(end, range.end - 1)));
      p = end + 1;
    }
    return blocks;
  }

private:
  const host::word::Table *tableAt(Position p, TextRange range) {
    const auto cell = document_.cellAt(p);
    return cell ? outermostBelow(*cell->table, range) : nullptr;
  }

  // The paragraph's (or cell's) mark at or after `p`; the range's end when none comes first.
  Position paragraphMark(Position p, TextRange range) const {
    while (p < range.end && charAt(p) != wch::ParagraphMark && charAt(p) != wch::CellMark)
      ++p;
    return p;
  }

  // The table at the position that lies wholly in the range: a cell's own nested table inside
  // the cell, the top-level table in the story.
  const host::word::Table *outermostBelow(const host::word::Table &innermost, TextRange range) {
    const host::word::Table *table = &innermost;
    while (table->parentRow != nullptr) {
      const TextRange parent = document_.tableRange(table->parentRow->table());
      if (parent.start < range.start || parent.end > range.end)
        break;
      table = &table->parentRow->table();
    }
    // A plain paragraph in a cell also finds a table, the one its cell belongs to, which reaches
    // beyond the cell's range. Returning nothing makes it a paragraph; returning that table would
    // send blocks() and tableBlock() round without end.
    const TextRange own = document_.tableRange(*table);
    return own.start >= range.start && own.end <= range.end ? table : nullptr;
  }

  json tableBlock(const host::word::Table &table) {
    json rows = json::array();
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      json cells = json::array();
      for (std::size_t c = 0; c < table.row(r).cellCount(); ++c) {
        // The range includes the cell's mark, which closes the last paragraph in blocks(); the
        // page is given the mark's own position as the end.
        const TextRange cell = document_.cellRange(table, r, c);
        cells.push_back({{"start", cell.start}, {"end", cell.end - 1}, {"blocks", blocks(cell)}});
      }
      rows.push_back({{"heading", table.row(r).heading}, {"cells", std::move(cells)}});
    }
    return {{"type", "table"}, {"rows", std::move(rows)}};
  }

  // The paragraph [start, end], `end` its mark (a paragraph or cell mark).
  json paragraphBlock(Position start, Position end) {
    // Paragraph properties are asked for at the mark.
    const auto format = document_.paragraphFormatAt(end);
    json items = json::array();
    json run;
    std::u16string runText;
    Position runEnd = -1;
    int runLink = -1;
    int runDepth = 0;
    std::uint32_t runFormat = 0;
    // A null run means that none is open, so a call with nothing gathered adds no item. The text
    // is put into the run only here.
    const auto flush = [&] {
      if (!run.is_null()) {
        run["text"] = utf8FromUtf16(runText);
        items.push_back(std::move(run));
      }
      run = nullptr;
      runText.clear();
    };
    // Carried on from one styled stretch to the next by their lengths, so the stretches must
    // follow each other without gaps.
    Position p = start;
    for (const auto &styled : document_.runs({start, end})) {
      const auto &characterFormat = document_.charFormat(styled.style.charFormat);
      for (const Position last = p + styled.length; p < last; ++p) {
        const char16_t c = charAt(p);
        // A command's marker shows even in hidden text (an OPEN's paragraph is hidden), as the
        // template's author works on it.
        const bool marker = c == wch::CommentMark && document_.commentAt(p) != nullptr;
        // A skipped character does not close the run itself; the test of runEnd below does so at
        // the next shown one.
        if (hidden_[p - piece_.start] || (characterFormat.hidden && !marker) ||
            (c < 32 && !isShownObject(c) && c != u'\t'))
          continue;
        if (isShownObject(c)) {
          flush();
          items.push_back(objectItem(p, c));
          continue;
        }
        const int depth = depth_.at(p);
        const int link = link_.at(p);
        // A run has one format, depth and link and no gap, so an offset in its text added to its
        // start is a document position. With 5 to 7 shown, 8 and 9 hidden and 10 shown, runEnd is
        // 8 at position 10, and a new run starts there.
        if (run.is_null() || runFormat != styled.style.charFormat || runDepth != depth ||
            runEnd != p || runLink != link) {
          flush();
          run = textRun(p, characterFormat);
          runLink = link;
          runDepth = depth;
          if (runLink >= 0)
            run["link"] = links_[runLink];
          runFormat = styled.style.charFormat;
        }
        runText += c;
        runEnd = p + 1;
      }
    }
    // The loop leaves the last run open.
    flush();
    json block = {{"type", "p"},
                  {"start", start},
                  {"end", end},
                  {"style", utf8FromUtf16(format.style)},
                  {"align", alignmentOf(format.keptXml)},
                  {"items", std::move(items)}};
    if (format.listLevel > 0)
      block["list"] = format.listLevel;
    return block;
  }

  static bool isShownObject(char16_t c) {
    return c == wch::CommentMark || c == wch::Picture || c == wch::LineBreak || c == wch::PageBreak;
  }

  json textRun(Position p, const host::word::CharFormat &format) {
    // Plain values are left out to keep the runs short: a run at 12 points carries no size, so the
    // page has to take 12 when there is none.
    json run = {{"t", "text"}, {"start", p}, {"depth", depth_.at(p)}};
    if (format.bold)
      run["b"] = true;
    if (format.italic)
      run["i"] = true;
    if (format.underline != 0)
      run["u"] = true;
    if (format.size != 12.0)
      run["size"] = format.size;
    if (format.color != host::word::kAutomaticColor)
      run["color"] = cssColour(format.color);
    return run;
  }

  json objectItem(Position p, char16_t c) {
    if (const auto *mark = c == wch::CommentMark ? document_.commentAt(p) : nullptr) {
      const auto &comment = *mark;
      const std::u16string text = document_.commentText(comment);
      // Only a link's text is decoded for reading; a marker's goes out as it is stored.
      if (isObjectLink(text))
        return {{"t", "link"},
                {"start", p},
                {"index", document_.commentIndex(comment)},
                {"text", utf8FromUtf16(readableLink(text))}};
      const TextRange scope = document_.commentScope(comment);
      return {{"t", "mark"},
              {"start", p},
              {"index", document_.commentIndex(comment)},
              {"keyword", utf8FromUtf16(comment.initials)},
              {"text", utf8FromUtf16(text)},
              {"scope", {scope.start, scope.end}}};
    }
    if (c == wch::Picture) {
      if (const auto *picture = document_.pictureAt(p)) {
        json item = {{"t", "picture"},
                     {"start", p},
                     {"width", picture->data.width},
                     {"height", picture->data.height}};
        // A picture without bytes is still sent with its size, but has no address.
        if (picture->data.bytes)
          item["src"] = pictures_.addressOf(picture->data);
        return item;
      }
    }
    // A comment or picture character for which the document has no entry also ends here, as
    // "object", and so keeps its position on the page.
    return {{"t", c == wch::LineBreak || c == wch::PageBreak ? "break" : "object"}, {"start", p}};
  }

  // Unchecked: `p` must lie in the piece.
  char16_t charAt(Position p) const { return text_[p - piece_.start]; }

  const host::word::Document &document_;
  ShownPictures &pictures_;
  const TextRange piece_;
  // The order of these members matters: the text is read for piece_, and hidden_ takes its size
  // from the text.
  std::u16string text_;
  std::vector<bool> hidden_;
  PositionSteps depth_;
  // Hyperlinks' results: the index of their target among `links_`, or -1.
  PositionSteps link_{-1};
  std::vector<json> links_;
};

// The blocks of the top-level blocks [from, to), which exist.
json blocksBetween(const host::word::Document &document, const TopLevelBlocks &topLevel,
                   std::size_t from, std::size_t to, ShownPictures &pictures) {
  if (from >= to)
    return json::array();
  const TextRange piece = topLevel.range(from, to);
  return ViewBuilder(document, piece, pictures).blocks(piece);
}

} // namespace

json documentView(const host::word::Document &document, TextRange selection,
                  ShownPictures &pictures) {
  const TopLevelBlocks topLevel(document);
  // Whole-number division rounds down to the piece's start: block 137 gives 137 / 50 * 50 = 100.
  // With 120 blocks in all, the piece is then 100 to 120.
  const std::size_t from = topLevel.indexAt(selection.start) / kBlocksInPiece * kBlocksInPiece;
  const std::size_t to = std::min(topLevel.count(), from + kBlocksInPiece);
  return {{"blocks", blocksBetween(document, topLevel, from, to, pictures)},
          {"count", topLevel.count()},
          {"from", from},
          {"length", document.length()},
          {"selection", {selection.start, selection.end}}};
}

json documentBlocks(const host::word::Document &document, std::size_t from, std::size_t to,
                    ShownPictures &pictures) {
  const TopLevelBlocks topLevel(document);
  // `to` is cut first and `from` then to it, so 200 to 250 of 120 blocks becomes 120 to 120 and
  // gives an empty array.
  to = std::min(to, topLevel.count());
  return blocksBetween(document, topLevel, std::min(from, to), to, pictures);
}

} // namespace host::studio
