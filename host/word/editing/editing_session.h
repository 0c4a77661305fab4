// What the editing verbs share across documents and windows of one running engine: the
// user's name and initials (revision authors), the clock for date fields and revisions, and
// the in-process clipboard. The Application object owns one.
#pragma once

#include "host/word/model/fragment.h"
#include "host/word/model/records.h"

#include <functional>
#include <optional>
#include <string>

namespace host::word {

// The local time now as an OLE date.
OleDate oleDateNow();

struct EditingSession {
  std::u16string userName = u"Kivo";
  std::u16string userInitials = u"K";
  std::function<OleDate()> clock = oleDateNow;
  // What Copy put there; Paste inserts it into any document of the session.
  std::optional<Fragment> clipboard;
  // True while another program holds the system clipboard: Word's Copy and Paste then fail.
  // Tests set it to make a step of a longer edit fail; unset, the clipboard is always free.
  std::function<bool()> clipboardHeld;
};

} // namespace host::word
