/*
 * Construction reads one section of the ini file in the home folder, takes the text after '=' in
 * its entries as add-in names and passes each name to unloadWordAddIn; destruction gives what was
 * unloaded to reloadWordAddIn. A missing home or a section too long for the buffer leaves the
 * lists empty, so destruction then does nothing.
 */
#include "kivo/shell/addin_suspension.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/messages.h"
#include "kivo/word/automation/windows_addins_facade.h"

#include "host/win32/profile.h"

#include <string_view>

namespace {

constexpr host::win32::DWORD kBufferSize = 4096;
// The profile reader's answer for a section that did not fit.
constexpr host::win32::DWORD kCutAnswer = kBufferSize - 2;

} // namespace

KivoAddInSuspension::KivoAddInSuspension() {
  const KivoConfigVariable home(loadString(kMsgHomeVariable));
  // Without a home there is no ini file to name the add-ins.
  if (home.getValue().isEmpty())
    return;
  KivoString file = home.getValue();
  file += "/";
  file += loadString(kMsgIniFileName);
  char buffer[kBufferSize];
  const host::win32::DWORD length = host::win32::GetPrivateProfileSection(
      loadString(kMsgSuspendedAddInsSection).c_str(), buffer, kBufferSize, file.c_str());
  if (length == kCutAnswer)
    return;
  std::string_view list(buffer, length);
  // Each entry ends with a NUL: "1=A" and "2=B" yield the names A and B, while an entry without
  // '=' adds none.
  while (!list.empty()) {
    const std::size_t end = list.find('\0');
    const std::string_view entry = list.substr(0, end);
    if (entry.empty())
      break;
    const std::size_t equals = entry.find('=');
    if (equals != std::string_view::npos)
      names.emplace_back(entry.substr(equals + 1));
    if (end == std::string_view::npos)
      break;
    list.remove_prefix(end + 1);
  }
  for (const KivoString &name : names) {
    host::com::Variant installed;
    const KivoString path = unloadWordAddIn(name, installed);
    if (path.isEmpty())
      continue;
    // Both lists grow together, since the destructor pairs them by index.
    paths.push_back(path);
    states.push_back(installed);
  }
}

KivoAddInSuspension::~KivoAddInSuspension() {
  for (std::size_t index = 0; index < paths.size(); ++index) {
    try {
      reloadWordAddIn(paths[index], states[index]);
    } catch (...) {
      // The others are loaded again all the same.
    }
  }
}
