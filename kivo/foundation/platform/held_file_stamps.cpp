#include "kivo/foundation/platform/held_file_stamps.h"

#include <memory>
#include <unordered_map>

namespace {

using Stamps = std::unordered_map<std::string, host::win32::FileStamp>;

// The stamps of the run on this thread; none while no run holds them.
thread_local std::unique_ptr<Stamps> held;

} // namespace

KivoHeldFileStamps::KivoHeldFileStamps() : outermost_(!held) {
  if (outermost_)
    held = std::make_unique<Stamps>();
}

KivoHeldFileStamps::~KivoHeldFileStamps() {
  if (outermost_)
    held.reset();
}

host::win32::FileStamp fileStampOf(const std::string &path) {
  if (!held)
    return host::win32::stampOf(path);
  const auto found = held->find(path);
  if (found != held->end())
    return found->second;
  return held->emplace(path, host::win32::stampOf(path)).first->second;
}

host::win32::FileStamp freshFileStampOf(const std::string &path) {
  const host::win32::FileStamp stamp = host::win32::stampOf(path);
  if (held)
    (*held)[path] = stamp;
  return stamp;
}
