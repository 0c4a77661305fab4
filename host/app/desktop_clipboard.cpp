#include "host/app/desktop_clipboard.h"

#include "host/app/command_labels.h"
#include "host/app/document_keys.h"
#include "host/com/bstr.h"
#include "host/word/editing/clipboard.h"

namespace host::app {

namespace {

namespace wch = host::word::wch;

// Text as a reader sees it (Document::viewText), as other programs take text: line feeds end
// lines, and the characters that stand for objects (comment marks, pictures) are left out.
std::string readersText(std::u16string_view shown) {
  std::u16string out;
  out.reserve(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char16_t c = shown[i];
    if (c == wch::ParagraphMark || c == wch::LineBreak || c == wch::PageBreak)
      out += u'\n';
    else if (c == wch::Tab || c >= 0x20)
      out += c;
  }
  return host::com::utf8FromUtf16(out);
}

// The engine's clipboard as a reader sees it: its fragment set into a document of its own.
std::string clipboardText(const host::word::Fragment &fragment) {
  host::word::Document scratch;
  const host::word::TextRange placed = scratch.insertFragment(0, fragment);
  return readersText(scratch.viewText(placed, {}, host::word::StoryKind::Main));
}

// The desktop's text as the document takes it: each line end ("\r\n", "\n" or "\r") a paragraph
// mark, and no other control character, which the document would read as a field's, comment's
// or table's mark.
std::u16string documentText(std::string_view text) {
  const std::u16string given = host::com::utf16FromUtf8(text);
  std::u16string out;
  out.reserve(given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    const char16_t c = given[i];
    if (c == u'\r' || c == u'\n') {
      out += wch::ParagraphMark;
      if (c == u'\r' && i + 1 < given.size() && given[i + 1] == u'\n')
        ++i;
    } else if (c == wch::Tab || c >= 0x20) {
      out += c;
    }
  }
  return out;
}

} // namespace

std::string desktopText(const host::word::Selection &selection) {
  return selection.isCollapsed() ? std::string() : readersText(textWithoutLabels(selection));
}

void pasteDesktopText(host::word::Selection &selection, std::string_view text) {
  const std::u16string typed = documentText(text);
  // A copy of a lone command mark gave the desktop no text: no text pastes it again.
  const auto &held = selection.session().clipboard;
  if (held && readersText(typed) == clipboardText(*held))
    pasteWithoutLabels(selection);
  else if (!typed.empty())
    typeShownText(selection, typed);
}

} // namespace host::app
