/*
 * Reads a domain's alias file through the Win32 profile calls and answers questions about aliases,
 * akas and hidden marks. Key and value lookups go through getSection, which reads a section once
 * and caches it, so the same object does not see later edits of that section. The domain's own
 * entries stand in the section named after the domain, those of a class and its members in the
 * section named after the class. With an empty path the lookups find nothing.
 */
#include "kivo/domains/talq/alias_file.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

#include "host/win32/profile.h"

#include <string_view>

namespace {

// The profile reader answers this for a list that did not fit its buffer.
constexpr host::win32::DWORD kBufferSize = 4096;
// Here 4096 - 2 = 4094. Both readers drop such a list whole instead of using its first part.
constexpr host::win32::DWORD kCutAnswer = kBufferSize - 2;

bool beginsWith(std::string_view text, std::string_view word) { return text.starts_with(word); }

KivoString joined(const char *first, const KivoString &second) {
  KivoString key(first);
  key += ".";
  key += second;
  return key;
}

// The zero-ended entries of a profile list, up to the empty one that ends it.
template <class Visit> void walkList(const char *buffer, host::win32::DWORD length, Visit visit) {
  // For "A=1\0B=2\0" with length 8 the visitor gets "A=1", then "B=2", and the empty rest ends the
  // loop. The entries are views into the caller's buffer, so a visitor must copy what it keeps.
  std::string_view list(buffer, length);
  while (!list.empty()) {
    const std::size_t end = list.find('\0');
    const std::string_view entry = list.substr(0, end);
    if (entry.empty())
      return;
    visit(entry);
    if (end == std::string_view::npos)
      return;
    list.remove_prefix(end + 1);
  }
}

} // namespace

KivoAliasFile::KivoAliasFile(const KivoString &domainName) : domainName(domainName) {
  const KivoConfigVariable home(loadString(kMsgHomeVariable));
  // Without a home there is no alias file, rather than one below the file-system root.
  if (home.getValue().isEmpty())
    return;
  path = home.getValue();
  path += "/domains/talq/";
  path += domainName;
  path += ".als";
}

const KivoAliasSection &KivoAliasFile::getSection(const KivoString &sectionName) {
  auto found = sections.find(sectionName);
  if (found != sections.end())
    return *found->second;
  // The empty section is cached before the file is read, so a missing path or a cut list is
  // remembered as an empty section and not tried again.
  KivoAliasSection &section =
      *sections.emplace(sectionName, std::make_unique<KivoAliasSection>()).first->second;
  if (path.isEmpty())
    return section;
  char buffer[kBufferSize];
  const host::win32::DWORD length =
      host::win32::GetPrivateProfileSection(sectionName.c_str(), buffer, kBufferSize, path.c_str());
  if (length == kCutAnswer)
    return section;
  walkList(buffer, length, [&](std::string_view entry) {
    const std::size_t equals = entry.find('=');
    // Only the first "=" splits: "A=b=c" gives the key "A" and the value "b=c". Without one,
    // substr(0, npos) makes the whole entry the key, with an empty value.
    const KivoString key(entry.substr(0, equals));
    const KivoString value(equals == std::string_view::npos ? std::string_view()
                                                            : entry.substr(equals + 1));
    section.values[key] = value;
    if (!beginsWith(key, "ALIAS") && !beginsWith(key, "AKA") && !beginsWith(key, "ARG"))
      section.keys.push_back(key);
  });
  return section;
}

KivoString KivoAliasFile::getValue(const KivoString &sectionName, const KivoString &key) {
  const KivoAliasSection &section = getSection(sectionName);
  const auto found = section.values.find(key);
  return found == section.values.end() ? KivoString() : found->second;
}

bool KivoAliasFile::hasKey(const KivoString &sectionName, const KivoString &key) {
  return getSection(sectionName).values.contains(key);
}

KivoString KivoAliasFile::getAlias(const KivoString &className, const KivoString &memberName) {
  if (className.isEmpty())
    return getValue(domainName, "ALIAS");
  // A member's alias stands under its bare name, without the prefix that akas and hidden marks
  // carry.
  return getValue(className, memberName.isEmpty() ? KivoString("ALIAS") : memberName);
}

KivoString KivoAliasFile::getAka(const KivoString &className, const KivoString &memberName) {
  if (className.isEmpty())
    return getValue(domainName, "AKA");
  return getValue(className, memberName.isEmpty() ? KivoString("AKA") : joined("AKA", memberName));
}

bool KivoAliasFile::isHidden(const KivoString &className, const KivoString &memberName) {
  if (className.isEmpty())
    return hasKey(domainName, "HIDE");
  // The key's presence decides, not its value: "HIDE.Total=0" hides the member Total as well.
  return hasKey(className, memberName.isEmpty() ? KivoString("HIDE") : joined("HIDE", memberName));
}

const std::vector<KivoString> &KivoAliasFile::getKeys(const KivoString &sectionName) {
  return getSection(sectionName).keys;
}

bool KivoAliasFile::stripHidePrefix(KivoString &key) {
  if (!beginsWith(key, "HIDE."))
    return false;
  // "HIDE." has five characters, so "HIDE.Total" becomes "Total". A bare "HIDE", the mark of the
  // class itself, fails the test above and stays as it is.
  key.deleteFirst(5);
  return true;
}

void KivoAliasFile::getSectionOrder(std::map<KivoString, int> &order) {
  order.clear();
  if (path.isEmpty())
    return;
  char buffer[kBufferSize];
  const host::win32::DWORD length =
      host::win32::GetPrivateProfileSectionNames(buffer, kBufferSize, path.c_str());
  if (length == kCutAnswer)
    return;
  int position = 0;
  // The sections Sales, Orders, SALES give orders 2 and sales 3; a repeated name uses up a
  // position, so the numbers can have gaps.
  walkList(buffer, length,
           [&](std::string_view name) { order[toLower(KivoString(name))] = ++position; });
}
