/*
 * Reads a path's status into a record the caller holds and answers the mode questions from that
 * record without going back to the disk, so they mean something only after a statPath that
 * returned 0.
 */
#include "kivo/foundation/platform/file_status.h"

#include "kivo/foundation/platform/folder_stream.h"

#include <climits>
#include <filesystem>
#include <system_error>

int statPath(const KivoString &path, KivoStatHolder &holder) {
  if (!holder.record)
    holder.record = std::make_unique<struct stat>();
  // stat follows links, so a link to a folder counts as a folder.
  return ::stat(platformPath(path).c_str(), holder.record.get()) == 0 ? 0 : -1;
}

unsigned statMode(const KivoStatHolder &holder) {
  return holder.record ? static_cast<unsigned>(holder.record->st_mode) : 0;
}

bool isDirectoryMode(const KivoStatHolder &holder) {
  return holder.record && S_ISDIR(holder.record->st_mode);
}

bool isRegularFileMode(const KivoStatHolder &holder) {
  return holder.record && S_ISREG(holder.record->st_mode);
}

int statUnused(const KivoStatHolder &) { return 0; }

void freeStatRecord(KivoStatHolder &holder) { holder.record.reset(); }

std::optional<KivoString> fullPath(const KivoString &relative) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(platformPath(relative), error);
  if (error)
    return std::nullopt;
  std::string text = full.lexically_normal().string();
  // Normalizing "/a/b/.." leaves "/a/", which becomes "/a" here; the size test keeps the root "/"
  // whole.
  if (text.size() > 1 && text.back() == '/')
    text.pop_back();
  // PATH_MAX counts the closing null as well, so a text of exactly that many bytes is already too
  // long.
  if (text.size() >= PATH_MAX)
    return std::nullopt;
  return KivoString(std::move(text));
}
