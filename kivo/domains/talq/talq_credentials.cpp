/*
 * Keeps logins for the life of the process and edits the credentials inside locator texts. One
 * login can be announced through the three setters and is handed out once by takePendingLogin;
 * others are remembered under a locator text and found again by that text or by their container.
 * The text functions work on the form "source|container arguments|rest", with ";" between
 * arguments. Passwords held here are overwritten through wipeText before they are replaced or
 * dropped.
 */
#include "kivo/domains/talq/talq_credentials.h"

#include "host/talq/interfaces/locator_escapes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A nonempty domain marks the login as waiting; without it the other two fields are ignored.
struct PendingLogin {
  KivoString domain;
  KivoString userName;
  KivoString password;
};

PendingLogin &pendingLogin() {
  static PendingLogin login;
  return login;
}

// Maps a locator text to its user name and password, in that order.
std::map<KivoString, std::pair<KivoString, KivoString>> &credentialMemory() {
  static std::map<KivoString, std::pair<KivoString, KivoString>> memory;
  return memory;
}

constexpr char kMask[] = "****";

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // The size test must come first: std::equal gets no end for b and would read past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::size_t findIgnoringCase(const std::string &text, std::string_view word, std::size_t from) {
  // Adding on the left avoids text.size() - word.size(), which would wrap round for a text shorter
  // than the word.
  for (std::size_t at = from; at + word.size() <= text.size(); ++at)
    if (sameIgnoringCase(std::string_view(text).substr(at, word.size()), word))
      return at;
  return std::string::npos;
}

std::string escapedValue(std::string_view text) {
  return host::win32::escapeBytes(text, host::talq::kLocatorEscapes);
}

// Rewrites the values of the user-name and password arguments in the container arguments (the
// second "|" field) of a locator text.
std::string withCredentials(const std::string &text, const std::string &userName,
                            const std::string &password) {
  const std::size_t first = text.find('|');
  if (first == std::string::npos)
    return text;
  // Without a second "|" the arguments run to the end of the text, and substr(second) below is
  // then empty.
  const std::size_t second = std::min(text.find('|', first + 1), text.size());
  std::string arguments;
  std::size_t start = first + 1;
  // With user u and password p, "DB|Server=S;username=a;Password=b|T" becomes
  // "DB|Server=S;username=u;Password=p|T". Names keep their letter case, and an argument that is
  // absent is not added. The test is "<=" so that an empty item after a trailing ";" is still
  // visited and the separator survives.
  while (start <= second) {
    const std::size_t end = std::min(text.find(';', start), second);
    std::string item = text.substr(start, end - start);
    const std::size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    if (equals != std::string::npos && sameIgnoringCase(name, "UserName"))
      item = name + "=" + escapedValue(userName);
    else if (equals != std::string::npos && sameIgnoringCase(name, "Password"))
      item = name + "=" + escapedValue(password);
    if (start > first + 1)
      arguments += ';';
    arguments += item;
    start = end + 1;
  }
  return text.substr(0, first + 1) + arguments + text.substr(second);
}

// The data source and container arguments of a locator text: what names its container.
std::string containerPart(const std::string &text) {
  const std::size_t first = text.find('|');
  if (first == std::string::npos)
    return text;
  // "DB|Server=S|T" gives "DB|Server=S"; without a second "|" find answers npos and the whole text
  // is kept.
  return text.substr(0, text.find('|', first + 1));
}

} // namespace

void setTALQLocator(const char *domainName) { pendingLogin().domain = KivoString(domainName); }

void setTALQUserName(const char *userName) { pendingLogin().userName = KivoString(userName); }

void setTALQPassword(const char *password) {
  wipeText(pendingLogin().password);
  pendingLogin().password = KivoString(password);
}

bool takePendingLogin(const KivoString &domainName, KivoString &userName, KivoString &password) {
  PendingLogin &pending = pendingLogin();
  // A login meant for another domain stays pending, and the caller's texts are not touched.
  if (pending.domain.isEmpty() || pending.domain != domainName)
    return false;
  userName = pending.userName;
  password = pending.password;
  pending.domain.clear();
  // Used once: the password is not kept for a later run.
  wipeText(pending.password);
  return true;
}

void rememberCredentials(const KivoString &key, const KivoString &userName,
                         const KivoString &password) {
  // For a new key this creates an empty entry, on which the wipe has nothing to do; for a known
  // key it overwrites the old password before the assignment.
  auto &entry = credentialMemory()[key];
  wipeText(entry.second);
  entry = {userName, password};
}

bool lookupCredentials(const KivoString &key, KivoString &userName, KivoString &password) {
  const auto found = credentialMemory().find(key);
  if (found == credentialMemory().end())
    return false;
  userName = found->second.first;
  password = found->second.second;
  return true;
}

bool lookupContainerCredentials(const KivoString &locatorText, KivoString &userName,
                                KivoString &password) {
  // Credentials are blanked on both sides, so "DB|Server=S;UserName=a|T" and
  // "DB|Server=S;UserName=b|V" count as the same container. If several logins match, the first in
  // key order is taken.
  const std::string container = containerPart(blankLocatorCredentials(locatorText).str());
  for (const auto &[key, login] : credentialMemory())
    if (containerPart(blankLocatorCredentials(key).str()) == container) {
      userName = login.first;
      password = login.second;
      return true;
    }
  return false;
}

void forgetCredentials() {
  for (auto &entry : credentialMemory())
    wipeText(entry.second.second);
  credentialMemory().clear();
  PendingLogin &pending = pendingLogin();
  pending.domain.clear();
  pending.userName.clear();
  wipeText(pending.password);
}

KivoString maskLocatorText(const KivoString &text) {
  std::string masked = text.str();
  // A remote-report locator carries the password last: ",Password", a text to the first "=",
  // then the password to the end.
  const std::size_t remote = findIgnoringCase(masked, ",password", 0);
  // This pass replaces everything to the end, because such a password may itself contain ";" or
  // "|", where the pass below would stop.
  if (remote != std::string::npos) {
    const std::size_t equals = masked.find('=', remote);
    if (equals != std::string::npos && equals + 1 < masked.size())
      masked.replace(equals + 1, std::string::npos, kMask);
  }
  static constexpr std::string_view word = "password=";
  std::size_t at = findIgnoringCase(masked, word, 0);
  // "DB|Server=S;Password=pw|T" becomes "DB|Server=S;Password=****|T". The word is matched
  // anywhere, so a longer name ending in it is masked too; an empty value stays empty. The search
  // goes on from the start of the value, which a replacement does not move, so the loop always
  // advances.
  while (at != std::string::npos) {
    const std::size_t start = at + word.size();
    const std::size_t end = std::min(masked.find_first_of(";|", start), masked.size());
    if (end > start && masked.compare(start, end - start, kMask) != 0)
      masked.replace(start, end - start, kMask);
    at = findIgnoringCase(masked, word, start);
  }
  return KivoString(std::move(masked));
}

KivoString blankLocatorCredentials(const KivoString &text) {
  // The names and their "=" remain, so fillLocatorCredentials can put a login back into the
  // blanked text.
  return KivoString(withCredentials(text.str(), {}, {}));
}

KivoString fillLocatorCredentials(const KivoString &text, const KivoString &userName,
                                  const KivoString &password) {
  return KivoString(withCredentials(text.str(), userName.str(), password.str()));
}

void wipeText(KivoString &text) {
  // The overwriting has to come before clear, which would leave it no characters to reach. Only
  // this text is covered; each copy needs its own call.
  text.fillFrom('\0', 0);
  text.clear();
}
