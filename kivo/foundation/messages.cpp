/*
 * Loads message texts by id, fills in their inserts and joins a message with its detail. Each load
 * asks kivoResourceModule anew, so texts follow a change of the current resource module at once.
 * Only the loadString overloads with inserts pass the loaded text through withInserts; joinMessage
 * works on finished texts and loads nothing.
 */
#include "kivo/foundation/messages.h"

#include "host/win32/code_page.h"
#include "host/win32/string_resources.h"
#include "kivo/foundation/module_strings.h"

#include <initializer_list>

namespace {

// Messages are read into a buffer of this size, as the Windows string loader does.
constexpr int messageBufferSize = 256;

KivoString loadRaw(KivoMessageId id) {
  char buffer[messageBufferSize];
  int length = host::win32::LoadString(kivoResourceModule(), id, buffer, messageBufferSize);
  // Built from the returned length, so at length 0 the unfilled buffer is not read.
  return KivoString(std::string_view(buffer, static_cast<std::size_t>(length)));
}

// Goes through the source once and appends to a separate result, so a "%2" inside an inserted text
// is not replaced in turn. The pointers need to be valid only during the call.
KivoString withInserts(const KivoString &text, std::initializer_list<const KivoString *> inserts) {
  using namespace host::win32;
  UINT codePage = GetACP();
  std::string_view source = text;
  KivoString result;
  for (std::size_t at = 0; at < source.size();) {
    char c = source[at];
    // A double-byte character is copied whole, so its second byte is not examined as the start of
    // a placeholder. A lead byte that ends the text is copied alone.
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(c)) && at + 1 < source.size()) {
      result += source.substr(at, 2);
      at += 2;
    } else if (c == '%' && at + 1 < source.size() && source[at + 1] >= '1' &&
               source[at + 1] <= '9') {
      // "%1" gives 0, the first insert. Only one digit is read: with the insert "a", "%12" becomes
      // "a2". With two inserts, "%3" gives 2, which is out of range and becomes "?".
      std::size_t number = static_cast<std::size_t>(source[at + 1] - '1');
      if (number < inserts.size())
        result += std::string_view(*inserts.begin()[number]);
      else
        result += '?';
      at += 2;
    } else {
      // A "%" not followed by 1 to 9 stays as it is, so "100%" is unchanged. There is no escape:
      // in "%%1" the first "%" is copied and "%1" is still replaced.
      result += c;
      ++at;
    }
  }
  return result;
}

} // namespace

host::win32::HINSTANCE kivoResourceModule() {
  host::win32::HINSTANCE current = host::win32::GetResourceHandle();
  // Falls back to the add-in's own module while no resource module is current.
  return current != nullptr ? current : kivoModuleInstance();
}

KivoString loadString(KivoMessageId id) { return loadRaw(id); }

KivoString loadString(KivoMessageId id, const KivoString &insert1) {
  return withInserts(loadRaw(id), {&insert1});
}

KivoString loadString(KivoMessageId id, const KivoString &insert1, const KivoString &insert2) {
  return withInserts(loadRaw(id), {&insert1, &insert2});
}

std::string loadResourceString(KivoMessageId id) { return loadRaw(id).str(); }

KivoString joinMessage(const KivoString &text, const KivoString &detail) {
  std::string joined = text.str();
  // Trailing blanks go first, even when there is no detail, since the tests below look at the last
  // visible character.
  while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t'))
    joined.pop_back();
  if (detail.isEmpty())
    return KivoString(joined);
  if (joined.empty())
    return detail;
  // Only a single full stop is given up: "Failed." with "disk" reads "Failed: disk", while
  // "Wait..." keeps its dots and reads "Wait...: disk".
  const bool fullStop =
      joined.back() == '.' && (joined.size() < 2 || joined[joined.size() - 2] != '.');
  if (fullStop)
    joined.back() = ':';
  else if (joined.back() != ':')
    joined += ':';
  joined += ' ';
  joined += detail.str();
  return KivoString(joined);
}

KivoString messageCaption() { return loadRaw(kMsgCaption); }
