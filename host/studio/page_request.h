// The page's requests, read whole where they come in: a request is one of the kinds the studio
// knows, each of its fields of the type its kind gives it, or it is refused with why before any
// thread of the studio's sees it. The handlers take the typed request and never the page's JSON,
// so no field of a wrong type can reach them.
#pragma once

#include "host/ui/user_action.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace host::studio {

// A hyperlink of the document, as the view gave it to the page.
struct PageLink {
  std::string address;
  std::string subAddress;
  std::string screenTip;
};

struct PageRequest {
  PageRequest() = default;
  // A request of a kind that has no fields.
  explicit PageRequest(std::string kind) : kind(std::move(kind)) {}

  // "menu", "caret", "select", "type", "paste", "key", "activate", "new", "open", "save",
  // "saveas", "follow", "close", "exit", "action", "frame-action", "frame-size", "progress-action"
  std::string kind;
  // Each field holds its default unless the kind has it.
  std::string tag;          // menu: the control clicked
  std::int64_t start = 0;   // caret: the selection; select: the place clicked
  std::int64_t end = 0;
  std::string unit;         // select: "word" or "paragraph", the unit around the place
  std::string text;         // type: what was typed; paste: the desktop clipboard's text
  std::string key;          // key: its name
  bool shift = false;
  std::uint64_t index = 0;  // activate: the document's place among the open ones
  std::string templateName; // new
  std::string path;         // open, saveas: a place as the page names places
  PageLink link;            // follow
  std::uint32_t window = 0; // frame-action, frame-size, progress-action: the window's handle
  int width = 0;            // frame-size
  int height = 0;
  std::optional<host::ui::UserAction> action; // action, frame-action, progress-action
};

// The request a body of the page stands for; a text that says why when it stands for none
// (it is no JSON object, nests too deep, has a kind the studio does not know, or a field of its
// kind is missing or of another type).
[[nodiscard]] std::variant<PageRequest, std::string> readPageRequest(std::string_view body);

} // namespace host::studio
