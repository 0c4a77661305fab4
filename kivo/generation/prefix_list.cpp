/*
 * Reads path prefixes from a file and swaps an old prefix for the new one at the same index.
 * Reading is all or nothing: one refused line gives an empty list, while success leaves status as
 * the caller passed it.
 */
#include "kivo/generation/prefix_list.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int kFileNotOpened = 8;
constexpr int kPrefixLineRefused = 33;

bool beginsIgnoringCase(const std::string &value, const std::string &prefix) {
  if (prefix.size() > value.size()) {
    return false;
  }
  return toUpper(KivoString(value.substr(0, prefix.size()))).str() ==
         toUpper(KivoString(prefix)).str();
}

} // namespace

KivoPrefixList readPrefixList(const KivoString &fileName, KivoStatus &status) {
  std::ifstream file(fileName.str(), std::ios::binary);
  if (!file) {
    status = KivoStatus(kFileNotOpened, kMsgFileNotOpened, fileName);
    return {};
  }
  std::ostringstream whole;
  whole << file.rdbuf();
  const QX_TUnboundedSequence<KivoString> pieces = tokenize(whole.str(), '\n');
  KivoPrefixList lines;
  for (std::uint32_t index = 0; index < pieces.Length(); ++index) {
    std::string line = pieces[index].str();
    // A file written on Windows ends its lines with a carriage return: a blank as well.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      line.pop_back();
    }
    lines.emplace_back(line);
  }
  // Only blank lines at the end are dropped. One between two prefixes stays and is refused below,
  // as skipping it would shift the later prefixes against the other list.
  while (!lines.empty() && lines.back().isEmpty()) {
    lines.pop_back();
  }
  for (const KivoString &line : lines) {
    if (line.isEmpty() || line.charAt(0) != '/') {
      status = KivoStatus(kPrefixLineRefused, kMsgPrefixFileRejected, fileName,
                          loadString(kMsgPrefixLineInvalid, line));
      return {};
    }
  }
  return lines;
}

bool replacePrefix(const KivoString &value, KivoString &newValue, KivoString &rest,
                   const KivoPrefixList &oldPrefixes, const KivoPrefixList &newPrefixes) {
  // List order decides: with "/a" ahead of "/a/b", the value "/a/b/c" takes the first pair.
  // Entries beyond the shorter list are ignored.
  for (std::size_t pair = 0; pair < oldPrefixes.size() && pair < newPrefixes.size(); ++pair) {
    const std::string &old = oldPrefixes[pair].str();
    // An empty old prefix would match every value, so it is passed over.
    if (!old.empty() && beginsIgnoringCase(value.str(), old)) {
      // With old "/Old" and new "/new", the value "/old/Doc" leaves "/Doc" and becomes "/new/Doc".
      rest = KivoString(value.str().substr(old.size()));
      newValue = newPrefixes[pair].str() + rest.str();
      return true;
    }
  }
  return false;
}
