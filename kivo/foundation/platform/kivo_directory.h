// KivoDirectory: the entries of one folder, optionally only those with a given ending, and
// whether the folder holds an entry of a given name. The extension loader, the remote-domain
// discovery and the Word document layer list folders with it.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/platform/folder_stream.h"

#include <memory>

class KivoDirectory {
public:
  explicit KivoDirectory(const KivoString &path);
  KivoDirectory(const KivoDirectory &other);
  KivoDirectory &operator=(const KivoDirectory &other);
  virtual ~KivoDirectory();

  bool isOpen() const { return stream_ != nullptr; }
  // The next entry whose name is longer than the suffix and ends with it, ignoring case; the
  // empty text when the entries are used up.
  KivoString nextName(const KivoString &suffix);
  KivoString nextName();
  // Ignoring case; the listing in progress continues where it was.
  bool contains(const KivoString &name);

private:
  KivoString path_;
  std::unique_ptr<KivoFolderStream> stream_;
};
