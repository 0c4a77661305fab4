// File status of a path and the full path of a relative one: the services under the path
// functions, the folder listings and the file-system domain.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <memory>
#include <optional>
#include <sys/stat.h>

// Holds the status record of the last statPath; the record is made on first use and reused.
struct KivoStatHolder {
  std::unique_ptr<struct stat> record;
};

// 0 when something exists at the path (its status is then in the holder), non-zero otherwise.
int statPath(const KivoString &path, KivoStatHolder &holder);
// The mode bits of the last status read; 0 when none was read.
unsigned statMode(const KivoStatHolder &holder);
bool isDirectoryMode(const KivoStatHolder &holder);
bool isRegularFileMode(const KivoStatHolder &holder);
int statUnused(const KivoStatHolder &holder);
void freeStatRecord(KivoStatHolder &holder);

// The path made absolute against the current folder, with "." and ".." resolved as text (links
// are not followed, as a full-path service does not look at the disk); nothing when the current
// folder cannot be read or the result is longer than the platform's path limit.
std::optional<KivoString> fullPath(const KivoString &relative);
