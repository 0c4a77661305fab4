/*
 * Looks for the library in two places, loads it and switches the resource handle to it. The
 * module's own strings must be set first, because the variable names and the library's file name
 * are string resources themselves. A failure shows a message and leaves resourceLibrary null, so a
 * later call tries again.
 */
#include "kivo/shell/resource_loader.h"

#include "host/win32/string_resources.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/module_strings.h"

#include <filesystem>
#include <string>

namespace {

// Kept for the rest of the process: texts of it may be held anywhere.
host::win32::HINSTANCE resourceLibrary = nullptr;

// The overload with an error code answers false for an unreadable path where the other one would
// throw.
bool isFile(const std::string &path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

int loadResourceLibrary() {
  if (resourceLibrary != nullptr)
    return 1;
  host::win32::SetResourceHandle(kivoModuleInstance());
  const std::string home = KivoConfigVariable(loadString(kMsgHomeVariable)).getValue().str();
  const std::string resources =
      KivoConfigVariable(loadString(kMsgResourceVariable)).getValue().str();
  const std::string fileName = loadString(kMsgResourceLibraryName).str();
  std::string candidate = home.empty() ? std::string() : home + "/domains/" + fileName;
  if (!isFile(candidate)) {
    candidate = resources.empty() ? fileName : resources + "/" + fileName;
    if (!isFile(candidate)) {
      showMessage(kMsgModuleNotLoaded, KivoString(candidate), 0, -1);
      return 0;
    }
  }
  std::string error;
  host::win32::HINSTANCE library = host::win32::LoadResourceLibrary(candidate, &error);
  if (library == nullptr) {
    // The box names the file already; what is wrong with it follows, with its line.
    std::string reason = error;
    if (reason.starts_with(candidate + ":")) {
      reason.erase(0, candidate.size() + 1);
      reason = reason.starts_with(" ") ? reason.substr(1) : "line " + reason;
    }
    showMessage(joinMessage(loadString(kMsgModuleNotLoaded, KivoString(candidate)),
                            KivoString(reason)),
                0, -1);
    return 0;
  }
  resourceLibrary = library;
  host::win32::SetResourceHandle(library);
  return 1;
}
