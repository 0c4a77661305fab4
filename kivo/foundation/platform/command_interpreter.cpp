#include "kivo/foundation/platform/command_interpreter.h"

#include "kivo/foundation/text_utilities.h"

#include "host/win32/environment.h"

namespace {

std::string setting(const char *name) {
  return host::win32::environmentVariable(name).value_or(std::string());
}

} // namespace

KivoCommandInterpreter chooseCommandInterpreter() {
  std::string named = setting("KivoComSpec");
  if (!named.empty())
    return {named, " ", {}, false, false};
  std::string comSpec = setting("ComSpec");
  if (comSpec.empty())
    return {"/bin/sh", " -c ", {"-c"}, true, false};
  // The kind is told by the lower-cased name; the program keeps its case, as file names do here.
  std::string kind = toLower(KivoString(comSpec)).str();
  if (kind.find("command.com") != std::string::npos)
    return {comSpec, " /e:4096 /c ", {"/e:4096", "/c"}, false, true};
  if (kind.find("cmd.exe") != std::string::npos)
    return {comSpec, " /a/q/c ", {"/a/q/c"}, true, false};
  return {comSpec, " ", {}, false, false};
}
