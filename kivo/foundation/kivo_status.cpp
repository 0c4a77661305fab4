/*
 * Carries a code and a message built from plain texts or from resource strings. The constructors,
 * setters and appenders that take a message id load its text at once, so the status holds finished
 * text and not the id. The text that names the code is kept apart: it is looked up by code through
 * the table when asked for, and display joins the two.
 */
#include "kivo/foundation/kivo_status.h"

#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"

#include "host/ui/message_box.h"

#include <array>

namespace {

// The message that names each status code, indexed by the code. The ids are not in code order.
constexpr std::array<KivoMessageId, 67> codeMessageIds = {
    40518, 40498, 40514, 40515, 40485, 40497, 40502, 40500, 40513, 40517, // 0-9
    40464, 40482, 40507, 40506, 40510, 40486, 40478, 40465, 40512, 40508, // 10-19
    40494, 40467, 40468, 40520, 40516, 40495, 40524, 40501, 40477, 40474, // 20-29
    40475, 40473, 40472, 40469, 40492, 40471, 40525, 40491, 40490, 40488, // 30-39
    40476, 40487, 40483, 40499, 40496, 40521, 40504, 40470, 40484, 40524, // 40-49
    40524, 40511, 40466, 40522, 40503, 40505, 40519, 40493, 40481, 40479, // 50-59
    40480, 40509, 40523, 40489, 40624, 57649, 57650,                      // 60-66
};

} // namespace

KivoStatus::KivoStatus(int code, const KivoString &text) : code_(code), message_(text) {}

KivoStatus::KivoStatus(int code, const KivoString &text1, const KivoString &text2)
    : code_(code), message_(text1) {
  message_ += std::string_view(text2);
}

KivoStatus::KivoStatus(int code, const KivoString &text1, const KivoString &text2,
                       const KivoString &text3)
    : KivoStatus(code, text1, text2) {
  // The shorter constructor has already joined the earlier texts, so only the last one is added.
  message_ += std::string_view(text3);
}

KivoStatus::KivoStatus(int code, const KivoString &text1, const KivoString &text2,
                       const KivoString &text3, const KivoString &text4)
    : KivoStatus(code, text1, text2, text3) {
  message_ += std::string_view(text4);
}

// The type of the second argument picks the meaning of those after it: after a text they are
// joined to it, after an id they are inserts for the loaded string.
KivoStatus::KivoStatus(int code, KivoMessageId id) : code_(code), message_(loadString(id)) {}

KivoStatus::KivoStatus(int code, KivoMessageId id, const KivoString &insert1)
    : code_(code), message_(loadString(id, insert1)) {}

KivoStatus::KivoStatus(int code, KivoMessageId id, const KivoString &insert1,
                       const KivoString &insert2)
    : code_(code), message_(loadString(id, insert1, insert2)) {}

KivoStatus::~KivoStatus() {
  code_ = 0;
  message_.clear();
}

KivoString KivoStatus::getCodeText() const { return statusCodeText(code_); }

// Changes the code alone and leaves the message as it was, so a new outcome needs both set. The
// setters have no failing path and answer true.
bool KivoStatus::setCode(int code) {
  code_ = code;
  return true;
}

bool KivoStatus::setMessage(const KivoString &text) {
  message_ = text;
  return true;
}
bool KivoStatus::setMessage(KivoMessageId id) { return setMessage(loadString(id)); }
bool KivoStatus::setMessage(KivoMessageId id, const KivoString &insert1) {
  return setMessage(loadString(id, insert1));
}
bool KivoStatus::setMessage(KivoMessageId id, const KivoString &insert1,
                            const KivoString &insert2) {
  return setMessage(loadString(id, insert1, insert2));
}

bool KivoStatus::appendMessage(const KivoString &text) {
  // Nothing is put between the old text and the new, so a separator must be part of what is passed
  // in.
  message_ += std::string_view(text);
  return true;
}
bool KivoStatus::appendMessage(KivoMessageId id) { return appendMessage(loadString(id)); }
bool KivoStatus::appendMessage(KivoMessageId id, const KivoString &insert1) {
  return appendMessage(loadString(id, insert1));
}
bool KivoStatus::appendMessage(KivoMessageId id, const KivoString &insert1,
                               const KivoString &insert2) {
  return appendMessage(loadString(id, insert1, insert2));
}

void KivoStatus::display() const {
  // Works on a copy, so displaying a status twice does not add the code's text twice.
  KivoString text = message_;
  text += ' ';
  text += std::string_view(loadString(kMsgStatusCodeSuffix, getCodeText()));
  showMessage(text, host::ui::MB_ICONWARNING | host::ui::MB_OK, -1);
}

KivoMessageId statusCodeMessageId(int code) {
  // The table covers 0 to 66: code 2 gives 40514 and code 66 gives 57650, while -1 and 67 give the
  // unknown-code message. Codes 26, 49 and 50 share 40524, so an id does not lead back to one
  // code.
  if (code < 0 || static_cast<std::size_t>(code) >= codeMessageIds.size())
    return kMsgUnknownStatusCode;
  return codeMessageIds[static_cast<std::size_t>(code)];
}

KivoString statusCodeText(int code) { return loadString(statusCodeMessageId(code)); }

const KivoStatus &okStatus() {
  // Built on the first call and then shared; code that needs a status to fill takes a copy, as
  // showHelpTopic does.
  static const KivoStatus ok;
  return ok;
}

const KivoStatus &notImplementedStatus() {
  static const KivoStatus notImplemented(61, "This method has not been implemented yet.");
  return notImplemented;
}
