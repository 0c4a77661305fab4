/*
 * The address of a static table serves as the module handle; the table is built on the first call
 * and the same handle comes back each time.
 */
#include "kivo/foundation/module_strings.h"

#include "kivo/foundation/message_ids.h"

host::win32::HINSTANCE kivoModuleInstance() {
  static const host::win32::StringTable table{
      {kMsgModuleName, "KivoWord"},
      {kMsgModuleNotLoaded, "%1 does not exist or can not be loaded."},
      {kMsgHomeVariable, "KIVO_HOME"},
      {kMsgResourceVariable, "KIVO_RESOURCE"},
      {kMsgRegistryKey, "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD"},
      {kMsgResourceLibraryName, "kivo.rsc"},
  };
  return &table;
}
