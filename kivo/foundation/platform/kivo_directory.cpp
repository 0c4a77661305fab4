/*
 * Walks a folder's entries through a folder stream and looks names up without regard to case. When
 * the path does not exist there is no stream, and listings give the empty text. A copy opens the
 * path again instead of sharing the stream, so it starts at the first entry.
 */
#include "kivo/foundation/platform/kivo_directory.h"

#include "kivo/foundation/text_utilities.h"

#include <strings.h>

KivoDirectory::KivoDirectory(const KivoString &path) : path_(path), stream_(openDir(path)) {}

KivoDirectory::KivoDirectory(const KivoDirectory &other) : KivoDirectory(other.path_) {}

KivoDirectory &KivoDirectory::operator=(const KivoDirectory &other) {
  if (this != &other) {
    path_ = other.path_;
    stream_ = openDir(path_);
  }
  return *this;
}

KivoDirectory::~KivoDirectory() { closeDir(stream_); }

KivoString KivoDirectory::nextName(const KivoString &suffix) {
  if (!stream_)
    return KivoString();
  const std::size_t suffixLength = suffix.str().size();
  while (auto entry = readDir(*stream_)) {
    const std::string &name = entry->name;
    if (suffixLength == 0)
      return KivoString(name);
    // With the suffix ".txt", "a.TXT" matches, but an entry named just ".txt" is passed over.
    if (name.size() > suffixLength &&
        ::strcasecmp(name.c_str() + name.size() - suffixLength, suffix.c_str()) == 0)
      return KivoString(name);
  }
  return KivoString();
}

KivoString KivoDirectory::nextName() { return nextName(KivoString()); }

bool KivoDirectory::contains(const KivoString &name) {
  if (!stream_)
    return false;
  const long position = tellDir(*stream_);
  rewindDir(*stream_);
  const KivoString wanted = toLower(name);
  bool found = false;
  while (auto entry = readDir(*stream_)) {
    if (toLower(KivoString(entry->name)) == wanted) {
      found = true;
      break;
    }
  }
  // The seek lists the folder anew, so the saved position counts entries in the new list.
  seekDir(*stream_, position);
  return found;
}
