/*
 * Keeps one record of file stamps and told notices per thread for as long as the outermost
 * KivoHeldFileStamps lives. The guard that finds no record makes it and alone removes it, so
 * guards must end in the reverse order of their making, as nested scopes do.
 */
#include "kivo/foundation/platform/held_file_stamps.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace {

struct HeldRun {
  std::unordered_map<std::string, host::win32::FileStamp> stamps;
  std::unordered_set<std::string> notices;
};

// The stamps of the run on this thread; none while no run holds them.
thread_local std::unique_ptr<HeldRun> held;

} // namespace

KivoHeldFileStamps::KivoHeldFileStamps() : outermost_(!held) {
  if (outermost_)
    held = std::make_unique<HeldRun>();
}

KivoHeldFileStamps::~KivoHeldFileStamps() {
  if (outermost_)
    held.reset();
}

host::win32::FileStamp fileStampOf(const std::string &path) {
  if (!held)
    return host::win32::stampOf(path);
  const auto found = held->stamps.find(path);
  if (found != held->stamps.end())
    return found->second;
  return held->stamps.emplace(path, host::win32::stampOf(path)).first->second;
}

host::win32::FileStamp freshFileStampOf(const std::string &path) {
  const host::win32::FileStamp stamp = host::win32::stampOf(path);
  // Replacing the held stamp makes later fileStampOf calls in the run agree with what this reader
  // saw.
  if (held)
    held->stamps[path] = stamp;
  return stamp;
}

bool isFirstNoticeOfRun(const std::string &notice) {
  return !held || held->notices.insert(notice).second;
}
