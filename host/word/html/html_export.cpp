/*
 * Renders a copy of the whole document as one HTML string and writes it to disk. The walker drives
 * PageWriter through its open, close and character hooks. Characters gather in run_, formatted
 * runs in paragraph_, and finished paragraphs and table tags in out_, so a buffer must be flushed
 * before anything that follows it goes into the next one. Field marks decide whether characters go
 * to the page or to code_. Picture files are written while the page is being built, before the
 * page itself.
 */
#include "host/word/html/html_export.h"

#include "host/win32/atomic_file.h"
#include "host/word/docx/docx_error.h"
#include "host/word/docx/fragment_walker.h"
#include "host/word/docx/utf.h"
#include "host/word/docx/wml_values.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace host::word::html {

namespace {

using docx::toUtf8;

std::string escape(std::u16string_view text) {
  std::string out;
  // Works on UTF-8 bytes: the four replaced characters are ASCII, and such bytes never occur
  // inside a multi-byte sequence. Quotes are replaced too because the result also goes into
  // double-quoted attributes.
  for (char c : toUtf8(text)) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string cssColor(std::int32_t color) { return "#" + docx::hexFromColor(color); }

// Stream output drops trailing zeros: 12.0 becomes "12pt" and 10.5 becomes "10.5pt".
std::string points(double value) {
  std::ostringstream out;
  out << value << "pt";
  return out.str();
}

// The paragraph element for a style: Word's heading styles become headings.
std::string paragraphTag(const std::u16string &style) {
  const std::u16string prefix = u"Heading ";
  // Exactly one digit from 1 to 6 may follow the prefix, as HTML has six heading levels: "Heading
  // 3" gives h3, while "Heading 7" and "Heading 10" give p.
  if (style.size() == prefix.size() + 1 && style.starts_with(prefix) && style.back() >= u'1' &&
      style.back() <= u'6')
    return "h" + std::string(1, static_cast<char>(style.back()));
  return "p";
}

// Derives the file extension from the MIME subtype: image/jpeg gives jpg, image/x-emf gives emf,
// image/svg+xml gives svg, and a type without a slash gives bin.
std::string pictureExtension(const std::string &contentType) {
  const auto slash = contentType.find('/');
  std::string extension = slash == std::string::npos ? "bin" : contentType.substr(slash + 1);
  if (extension == "jpeg")
    extension = "jpg";
  if (extension.starts_with("x-"))
    extension = extension.substr(2);
  if (const auto plus = extension.find('+'); plus != std::string::npos)
    extension.resize(plus);
  return extension;
}

class PageWriter : public docx::FragmentWalker {
public:
  PageWriter(const Fragment &fragment, const std::filesystem::path &folder,
             const std::string &folderName)
      : FragmentWalker(fragment), folder_(folder), folderName_(folderName) {}

  // Works once per writer, since neither out_ nor pictureIndex_ is reset.
  std::string body() {
    walk();
    return out_.str();
  }

private:
  void openTable(std::size_t table) override {
    // A single visible border line is enough to give the whole table a frame, because the HTML
    // attribute draws lines around every cell.
    bool bordered = false;
    for (const Border &border : tables_.tableProperties(table).borders)
      bordered = bordered || border.lineStyle != 0;
    out_ << "<table" << (bordered ? " border=\"1\"" : "")
         << " cellspacing=\"0\" cellpadding=\"4\" style=\"border-collapse:collapse\">\n";
  }

  void openRow(std::size_t, std::size_t) override { out_ << "<tr>"; }

  void openCell(std::size_t table, std::size_t row, std::size_t index) override {
    const CellProperties &cell = tables_.cell(table, row, index);
    out_ << (tables_.heading(table, row) ? "<th" : "<td");
    if (cell.width > 0)
      out_ << " style=\"width:" << points(cell.width) << "\"";
    out_ << ">";
  }

  void closeCell(std::size_t table, std::size_t row, RunStyle style, Position) override {
    // The cell mark also ends the cell's last paragraph, so its text must go out before the
    // closing tag.
    closeParagraph(style);
    out_ << (tables_.heading(table, row) ? "</th>" : "</td>");
  }

  void closeRow(std::size_t, std::size_t) override { out_ << "</tr>\n"; }

  void closeTable() override { out_ << "</table>\n"; }

  void paragraphEnd(RunStyle style, Position) override { closeParagraph(style); }

  void character(char16_t c, RunStyle style, Position) override {
    switch (c) {
    case wch::FieldBegin:
      fields_.push_back({});
      return;
    case wch::FieldSeparator:
      // A separator or end mark without an open field is ignored, which keeps back() and
      // pop_back() off an empty vector.
      if (!fields_.empty())
        beginResult();
      return;
    case wch::FieldEnd:
      if (!fields_.empty()) {
        if (fields_.back().link) {
          // Moves the pending text into paragraph_ first, so that the end of the link text stays
          // inside the anchor.
          flushRun();
          paragraph_ += "</a>";
        }
        fields_.pop_back();
      }
      return;
    default:
      break;
    }
    if (inFieldCode()) {
      code_.push_back(c);
      return;
    }
    const CharFormat &format = fragment_.charFormats[style.charFormat];
    // Field marks are handled above this test, so hidden ones still open and close their fields.
    if (format.hidden || c == wch::CommentMark || c == wch::NoteReference || c == wch::ObjectAnchor)
      return;
    // Must come before runFormat_ changes, because flushRun formats the gathered text by the old
    // value.
    if (style.charFormat != runFormat_)
      flushRun();
    runFormat_ = style.charFormat;
    switch (c) {
    case wch::Picture:
      // The image goes straight into paragraph_, so text gathered before it has to get there
      // first.
      flushRun();
      paragraph_ += picture();
      return;
    case u'\t':
      run_ += "&emsp;";
      return;
    case wch::LineBreak:
      run_ += "<br>";
      return;
    case wch::PageBreak:
      run_ += "<br style=\"page-break-before:always\">";
      return;
    default:
      run_ += escape(std::u16string(1, c));
    }
  }

  // True while any open field is still before its separator. The result of a field nested in
  // another field's code therefore stays off the page as well.
  bool inFieldCode() const {
    for (const auto &field : fields_)
      if (!field.inResult)
        return true;
    return false;
  }

  void beginResult() {
    Field &field = fields_.back();
    field.inResult = true;
    const std::u16string code = std::move(code_);
    // A moved-from string has an unspecified value, so it is cleared explicitly before more code
    // is gathered.
    code_.clear();
    std::u16string_view trimmed = code;
    while (!trimmed.empty() && trimmed.front() == u' ')
      trimmed.remove_prefix(1);
    // HTML anchors cannot nest, so only an outermost field becomes a link. Taking substr of a
    // shorter code is harmless: it yields what there is and the comparison fails.
    if (trimmed.substr(0, 9) != u"HYPERLINK" || fields_.size() > 1)
      return;
    const Document::HyperlinkTarget target = Document::hyperlinkTarget(code);
    std::string href = escape(target.address);
    // An address and a sub-address join as "address#sub"; without an address the link is just
    // "#sub", a place in the page itself.
    if (!target.subAddress.empty())
      href += "#" + escape(target.subAddress);
    // Text before the link must be in paragraph_ before the anchor opens, or it would become part
    // of the link.
    flushRun();
    paragraph_ += "<a href=\"" + href + "\">";
    // Tells the field's end mark to write the closing tag.
    field.link = true;
  }

  std::string picture() {
    if (pictureIndex_ >= fragment_.pictures.size())
      return {};
    // The index moves on before the name is built, so file names count from 1: entry 0 becomes
    // image1.
    const PictureData &data = fragment_.pictures[pictureIndex_++];
    std::string source;
    if (data.bytes) {
      const std::string name =
          "image" + std::to_string(pictureIndex_) + "." + pictureExtension(data.contentType);
      // Done only for a picture with stored bytes, so a page without any creates no folder. An
      // existing folder is no error.
      std::filesystem::create_directories(folder_);
      std::ofstream file(folder_ / name, std::ios::binary);
      file.write(reinterpret_cast<const char *>(data.bytes->data()),
                 static_cast<std::streamsize>(data.bytes->size()));
      source = folderName_ + "/" + name;
    } else {
      // A linked picture is not copied; the page refers to its source.
      source = data.linkedFile;
    }
    std::ostringstream img;
    // Converts points, 72 to the inch, to CSS pixels, 96 to the inch: 72 points give 96 and 100
    // give 133.
    img << "<img src=\"" << escape(docx::toUtf16(source)) << "\" width=\""
        << std::lround(data.width * 96 / 72) << "\" height=\"" << std::lround(data.height * 96 / 72)
        << "\" alt=\"\">";
    return img.str();
  }

  void flushRun() {
    if (run_.empty())
      return;
    const CharFormat &format = fragment_.charFormats[runFormat_];
    // A default format to compare with: only properties that differ from it are written, so plain
    // text gets no span.
    const CharFormat plain;
    std::string css;
    if (format.fontName != plain.fontName)
      css += "font-family:'" + escape(format.fontName) + "';";
    if (format.size != plain.size)
      css += "font-size:" + points(format.size) + ";";
    if (format.color != plain.color)
      css += "color:" + cssColor(format.color) + ";";
    if (format.shading != plain.shading)
      css += "background:" + cssColor(format.shading) + ";";
    std::string open, close;
    auto wrap = [&](const std::string &tag, const std::string &attributes = {}) {
      open += "<" + tag + attributes + ">";
      // Closing tags are put in front of the earlier ones so that they nest: bold italic text
      // becomes <b><i>text</i></b>.
      close = "</" + tag + ">" + close;
    };
    if (!css.empty())
      wrap("span", " style=\"" + css + "\"");
    if (format.bold)
      wrap("b");
    if (format.italic)
      wrap("i");
    // Every kind of underline becomes the same plain one.
    if (format.underline != 0)
      wrap("u");
    paragraph_ += open + run_ + close;
    run_.clear();
  }

  void closeParagraph(RunStyle style) {
    flushRun();
    const std::string tag = paragraphTag(fragment_.paraFormats[style.paraFormat].style);
    // Browsers collapse an empty paragraph, so a non-breaking space keeps its height.
    out_ << "<" << tag << ">" << (paragraph_.empty() ? "&nbsp;" : paragraph_) << "</" << tag << ">"
         << (inTable() ? "" : "\n");
    paragraph_.clear();
  }

  struct Field {
    bool inResult = false;
    bool link = false;
  };

  std::filesystem::path folder_;
  std::string folderName_;
  std::ostringstream out_;
  std::string paragraph_, run_;
  std::u16string code_;
  std::uint32_t runFormat_ = 0;
  // Open fields, the innermost last.
  std::vector<Field> fields_;
  std::size_t pictureIndex_ = 0;
};

} // namespace

std::string renderHtml(const Document &document, const std::filesystem::path &pictureFolder,
                       const std::string &pictureFolderName) {
  const Fragment whole = document.copy({0, document.length()});
  std::string title;
  if (auto found = document.properties.builtIn.find(builtin_property::Title);
      found != document.properties.builtIn.end())
    if (const auto *text = std::get_if<std::u16string>(&found->second.value))
      title = escape(*text);
  return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n</head>\n<body>\n" +
         PageWriter(whole, pictureFolder, pictureFolderName).body() + "</body>\n</html>\n";
}

void exportHtml(const Document &document, const std::filesystem::path &path) {
  // For "report.htm" the folder is "report_files" beside the page; the page refers to it by this
  // relative name, so both can be moved together.
  const std::string folderName = path.stem().string() + "_files";
  const std::string page = renderHtml(document, path.parent_path() / folderName, folderName);
  // By now the picture files are already written, and they stay there when replacing the page
  // fails.
  if (!host::win32::replaceFile(path.string(), page))
    throw docx::DocxError(path.string(), "the web page cannot be written");
}

} // namespace host::word::html
