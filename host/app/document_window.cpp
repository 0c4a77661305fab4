#include "host/app/document_window.h"

#include "host/app/document_keys.h"
#include "host/app/frame_steps.h"
#include "host/app/menu_edits.h"
#include "host/com/bstr.h"
#include "host/ui/accelerators.h"
#include "host/ui/dialog.h"
#include "host/ui/frame.h"
#include "host/word/model/document.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace host::app {

namespace {

using host::ui::ActionKind;
using host::ui::UserAction;
using host::word::Position;

// Characters shown on each side of the insertion point.
constexpr std::size_t kShownAround = 40;
constexpr host::ui::WPARAM kBackspace = 0x08;

// The start of the n-th occurrence (1-based) of the text in the main story; -1 when there are
// fewer, with their count.
Position findOccurrence(const host::word::Document &model, const std::u16string &text, int n,
                        int &found) {
  const std::u16string story = model.rawText({0, model.length()});
  found = 0;
  for (std::size_t at = story.find(text); at != std::u16string::npos;
       at = story.find(text, at + 1)) {
    if (++found == n)
      return static_cast<Position>(at);
  }
  return -1;
}

std::string occurrenceFault(const std::string &text, int n, int found) {
  if (found == 0)
    return "the document does not hold \"" + text + "\"";
  return "the document holds \"" + text + "\" " + std::to_string(found) + " time" +
         (found == 1 ? "" : "s") + ", not " + std::to_string(n);
}

// The position just after the n-th command marker (of the keyword when one is given).
Position afterMarker(const host::word::Document &model, const std::string &keyword, int n,
                     int &found) {
  found = 0;
  for (std::size_t i = 1; i <= model.commentCount(); ++i) {
    const host::word::Comment &comment = model.commentByIndex(i);
    std::string initials = host::com::utf8FromUtf16(comment.initials);
    for (char &c : initials)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!keyword.empty() && initials != keyword)
      continue;
    if (++found == n)
      return model.commentMark(comment) + 1;
  }
  return -1;
}

// The 1-based paragraph that holds the position.
std::size_t paragraphAt(const host::word::Document &model, Position position) {
  std::size_t low = 1;
  std::size_t high = model.paragraphCount();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (model.paragraphByIndex(middle).end <= position)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// The paragraph as a person reads it, one piece a character: field codes left out, command
// markers as {KEYWORD}, the insertion point (or the selection's ends) as "|", a selected
// paragraph mark as "\u00b6".
std::vector<std::string> shownParagraph(const host::word::Document &model,
                                        host::word::TextRange paragraph,
                                        host::word::TextRange selection, std::size_t &caret) {
  const std::u16string text = model.rawText(paragraph);
  std::vector<std::string> pieces;
  int fieldCodes = 0;
  caret = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const Position position = paragraph.start + static_cast<Position>(i);
    if (position == selection.start ||
        (position == selection.end && selection.end != selection.start)) {
      if (position == selection.start)
        caret = pieces.size();
      pieces.emplace_back("|");
    }
    if (i == text.size())
      break;
    const char16_t c = text[i];
    if (c == 19 || c == 20 || c == 21) {
      fieldCodes += c == 19 ? 1 : c == 20 ? -1 : 0;
      continue;
    }
    // A selected paragraph mark is shown, so that a selection that holds it reads apart from
    // one that stops before it (a REPEAT over it repeats whole lines).
    if (c == u'\r' && position >= selection.start && position < selection.end)
      pieces.emplace_back("\u00b6");
    if (fieldCodes > 0 || c == u'\r')
      continue;
    if (c == 5) {
      const host::word::Comment *comment = model.commentAt(position);
      pieces.push_back("{" + (comment ? host::com::utf8FromUtf16(comment->initials) : "") + "}");
    } else if (c == 7) {
      pieces.emplace_back(" | ");
    } else if (c == 1) {
      pieces.emplace_back("[picture]");
    } else if (c == 9 || c == 11 || c == 12) {
      pieces.emplace_back(" ");
    } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      pieces.push_back(host::com::utf8FromUtf16(text.substr(i, 2)));
      ++i;
    } else if (c >= 32) {
      pieces.push_back(host::com::utf8FromUtf16(std::u16string(1, c)));
    }
  }
  return pieces;
}

std::string initialsOf(const host::word::Comment *comment) {
  return comment ? host::com::utf8FromUtf16(comment->initials) : std::string();
}

// Typing between an END marker and the next END marker lands inside the region that next marker
// ends (after a DISPLAY inside a REPEAT, inside the REPEAT): the view says so, naming the marker.
std::string regionTypedInto(const host::word::Document &model, Position caret) {
  const std::string before = initialsOf(model.commentBefore(caret));
  const std::string after = initialsOf(model.commentAtOrAfter(caret));
  if (!before.starts_with("END") || !after.starts_with("END"))
    return {};
  return ", typing goes inside the region {" + after + "} ends";
}

// The page's name of a key the document takes (see pressDocumentKey), as the action language
// names it ("Shift+Left", "Ctrl+C"); empty for a key the document does not take.
std::string documentKeyName(const host::ui::ACCEL &key) {
  constexpr unsigned char kModifiers = host::ui::FSHIFT | host::ui::FCONTROL | host::ui::FALT;
  const unsigned char modifiers = key.fVirt & kModifiers;
  if (modifiers == host::ui::FCONTROL) {
    switch (key.key) {
    case 'A': return "select-all";
    case 'C': return "copy";
    case 'X': return "cut";
    case 'V': return "paste";
    case 'Z': return "undo";
    case 'Y': return "redo";
    default: return {};
    }
  }
  if (modifiers == (host::ui::FCONTROL | host::ui::FSHIFT) && key.key == 'Z')
    return "redo";
  if ((modifiers & ~host::ui::FSHIFT) != 0)
    return {};
  switch (key.key) {
  case host::ui::VK_LEFT: return "ArrowLeft";
  case host::ui::VK_RIGHT: return "ArrowRight";
  case host::ui::VK_UP: return "ArrowUp";
  case host::ui::VK_DOWN: return "ArrowDown";
  case host::ui::VK_HOME: return "Home";
  case host::ui::VK_END: return "End";
  case host::ui::VK_DELETE: return modifiers == 0 ? "Delete" : "";
  case host::ui::VK_RETURN: return modifiers == 0 ? "Enter" : "";
  case kBackspace: return modifiers == 0 ? "Backspace" : "";
  default: return {};
  }
}

// Undo and Redo's keys, which the document takes beside a window that has no use for them, as a
// person clicks into the document to press them.
bool isDocumentHistoryKey(host::ui::HWND window, const UserAction &action) {
  std::string error;
  const std::optional<host::ui::ACCEL> key = action.kind == ActionKind::Key && !action.control.id &&
                                                     !action.control.text
                                                 ? host::ui::parseAcceleratorKey(action.text, error)
                                                 : std::nullopt;
  if (!key)
    return false;
  const std::string name = documentKeyName(*key);
  if (name != "undo" && name != "redo")
    return false;
  const auto *frame = dynamic_cast<const host::ui::CFrameWnd *>(host::ui::GetWindowObject(window));
  if (frame == nullptr)
    return false;
  const std::vector<host::ui::ACCEL> taken = host::ui::CopyAcceleratorTable(frame->GetAccelerators());
  return std::none_of(taken.begin(), taken.end(), [&](const host::ui::ACCEL &own) {
    return own.key == key->key && (own.fVirt & ~host::ui::FVIRTKEY) == (key->fVirt & ~host::ui::FVIRTKEY);
  });
}

void clickMenuOrThrow(WordHost &host, const std::string &tag, bool byCaption) {
  std::string error;
  if (!clickMenuControl(host.application().get(), tag, error, byCaption))
    throw std::runtime_error(error);
}

} // namespace

std::string PersonDocument::describe() const {
  const auto &active = host_.engine().active();
  if (active == nullptr)
    return "no document is open\n";
  const host::word::Document &model = active->model();
  const host::word::Selection &selection = active->selection();
  const std::size_t paragraph = paragraphAt(model, selection.start());
  std::size_t caret = 0;
  const std::vector<std::string> pieces =
      shownParagraph(model, model.paragraphByIndex(paragraph), selection.range(), caret);
  const std::size_t first = caret > kShownAround ? caret - kShownAround : 0;
  const std::size_t last = std::min(pieces.size(), caret + kShownAround);
  std::string line = first > 0 ? "..." : "";
  for (std::size_t i = first; i < last; ++i)
    line += pieces[i];
  if (last < pieces.size())
    line += "...";
  return "document " + model.name + (model.saved() ? "" : " (changed)") + ", paragraph " +
         std::to_string(paragraph) + " of " + std::to_string(model.paragraphCount()) +
         (selection.isCollapsed() ? regionTypedInto(model, selection.start()) : ", a selection") +
         ":\n  " + line + "\n";
}

std::string PersonDocument::apply(const UserAction &action) {
  auto &engine = host_.engine();
  const auto active = engine.active();
  if (active == nullptr)
    return "no document is open";
  host::word::Document &model = active->model();
  host::word::Selection &selection = active->selection();
  try {
    switch (action.kind) {
    case ActionKind::Save:
      if (model.path.empty())
        return "the document was never saved: save-as \"PATH\" names its file";
      engine.save(*active);
      return {};
    case ActionKind::SaveAs:
      engine.saveAs(*active, host::com::utf16FromUtf8(action.text), 0);
      return {};
    case ActionKind::Goto:
    case ActionKind::SelectTo: {
      const int n = action.index.value_or(1);
      int found = 0;
      // A line end names the paragraph mark, as in `type`.
      std::u16string text = host::com::utf16FromUtf8(action.text);
      std::replace(text.begin(), text.end(), u'\n', u'\r');
      const Position at = findOccurrence(model, text, n, found);
      if (at < 0 || text.empty())
        return occurrenceFault(action.text, n, found);
      const Position end = at + static_cast<Position>(text.size());
      if (action.kind == ActionKind::Goto)
        selection.setRange(at, at);
      else if (end >= selection.start())
        selection.setRange(selection.start(), end);
      else
        selection.setRange(at, selection.end());
      return {};
    }
    case ActionKind::GotoCommand: {
      const int n = action.index.value_or(1);
      int found = 0;
      const Position at = afterMarker(model, action.text, n, found);
      if (at < 0) {
        const std::string what =
            action.text.empty() ? std::string("command markers") : action.text + " markers";
        return "the document has " + std::to_string(found) + " " + what + ", not " +
               std::to_string(n);
      }
      selection.setRange(at, at);
      return {};
    }
    case ActionKind::ParagraphStart:
    case ActionKind::ParagraphEnd: {
      const auto n = static_cast<std::size_t>(action.index.value_or(1));
      if (n > model.paragraphCount())
        return "the document has " + std::to_string(model.paragraphCount()) + " paragraphs";
      const host::word::TextRange paragraph = model.paragraphByIndex(n);
      const Position at =
          action.kind == ActionKind::ParagraphStart ? paragraph.start : paragraph.end - 1;
      selection.setRange(at, at);
      return {};
    }
    case ActionKind::Type:
      if (action.control.id || action.control.text)
        return "the document has no controls: type \"TEXT\" types at the insertion point";
    {
      // A line end typed is Enter: a new paragraph.
      std::u16string text = host::com::utf16FromUtf8(action.text);
      std::replace(text.begin(), text.end(), u'\n', u'\r');
      typeInDocument(engine, *active, text);
      return {};
    }
    case ActionKind::Key: {
      std::string error;
      const std::optional<host::ui::ACCEL> key = host::ui::parseAcceleratorKey(action.text, error);
      const std::string name = key ? documentKeyName(*key) : std::string();
      if (name.empty())
        return "the document takes the keys Backspace, Delete, Enter, Left, Right, Up, Down, Home "
               "and End (the moves with Shift to select), and Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, "
               "Ctrl+Z and Ctrl+Y (or Shift+Ctrl+Z)";
      pressKeyInDocument(engine, *active, name, (key->fVirt & host::ui::FSHIFT) != 0);
      if (name == "undo" || name == "redo")
        rereadFrames(*active);
      return {};
    }
    case ActionKind::Menu:
      if (action.cancel)
        return "no menu is open";
      if (action.index) {
        const std::string tag = std::to_string(*action.index);
        // A window the command leaves open is the person's after the command's step.
        runMenuCommand(engine, tag, [&] { clickMenuOrThrow(host_, tag, false); });
        serveOpenWindows(engine);
      } else {
        clickKivoMenu(host_, action.text, true);
      }
      return {};
    default:
      return "the document does not take " + action.describe();
    }
  } catch (const std::exception &error) {
    return error.what();
  }
}

void serveOpenWindows(host::word::automation::WordEngine &engine) {
  for (;;) {
    host::ui::HWND open = 0;
    host::ui::EnumWindows([&open](host::ui::HWND window) {
      if (host::ui::GetClassName(window) == host::ui::WC_FRAME && host::ui::IsWindowVisible(window))
        open = window;
      return open == 0;
    });
    if (open == 0)
      return;
    // The document's actions take the activation from the window; each of the window's own is
    // a step of the document, as in the studio.
    host::ui::RunWindowLoop(open, [&](const UserAction &action) {
      if (host::ui::IsDocumentAction(action.kind) || isDocumentHistoryKey(open, action)) {
        leaveFrames();
        const std::shared_ptr<host::ui::DocumentWindow> document = host::ui::CurrentDocumentWindow();
        return document ? document->apply(action) : std::string("no document is open");
      }
      std::string fault;
      actOnFrameAsStep(engine, open, [&] { fault = host::ui::ApplyAction(open, action); });
      return fault;
    });
    // A frame that would not close is left to the add-in's shut-down.
    if (host::ui::IsWindow(open) && host::ui::IsWindowVisible(open))
      return;
  }
}

void clickKivoMenu(WordHost &host, const std::string &tag, bool byCaption) {
  clickMenuOrThrow(host, tag, byCaption);
  serveOpenWindows(host.engine());
}

} // namespace host::app
