// The file a command's standard output goes to: created exclusively under a name nobody can
// guess, read back whole, and removed when the run is over.
#pragma once

#include <optional>
#include <string>

class KivoScriptOutputFile {
public:
  // Creates "~S<random>.tmp" in the folder of TMP, else TMPDIR, else /tmp; check isOpen.
  KivoScriptOutputFile();
  ~KivoScriptOutputFile();
  KivoScriptOutputFile(const KivoScriptOutputFile &) = delete;
  KivoScriptOutputFile &operator=(const KivoScriptOutputFile &) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  // errno of the failed creation.
  int creationError() const { return creationError_; }
  int descriptor() const { return descriptor_; }
  const std::string &name() const { return name_; }

  // Replaces whatever the command wrote.
  bool replaceWith(const std::string &text);
  // The whole content; nothing (errno set) when it cannot be read.
  std::optional<std::string> readAll();

private:
  int descriptor_ = -1;
  int creationError_ = 0;
  std::string name_;
};
