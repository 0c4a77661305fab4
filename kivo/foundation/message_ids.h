// The ids of the resource library's messages that the system names. The list form lets a test
// prove that every id has a text; add a line when a caller needs a new message.
#pragma once

#include <cstdint>

using KivoMessageId = std::uint16_t;

#define KIVO_MESSAGE_IDS(X)                                                                        \
  X(kMsgModuleName, 100)                                                                           \
  X(kMsgModuleNotLoaded, 101)                                                                      \
  X(kMsgStatusCodeSuffix, 40007)                                                                   \
  X(kMsgWordBusy, 40194)                                                                           \
  X(kMsgGraphicBadFormat, 40297)                                                                   \
  X(kMsgGraphicNoSize, 40424)                                                                      \
  X(kMsgGraphicNoUnits, 40425)                                                                     \
  X(kMsgGraphicNoFileName, 40426)                                                                  \
  X(kMsgUnknownStatusCode, 40524)                                                                  \
  X(kMsgBrowseFolderOrFile, 54601)                                                                 \
  X(kMsgBrowseFolder, 54602)                                                                       \
  X(kMsgCaption, 54639)                                                                            \
  X(kMsgHomeVariable, 57000)                                                                       \
  X(kMsgResourceVariable, 57001)                                                                   \
  X(kMsgUserDataVariable, 57002)                                                                   \
  X(kMsgRegistryKey, 57003)                                                                        \
  X(kMsgSettingsSection, 57004)                                                                    \
  X(kMsgIniFileName, 57100)                                                                        \
  X(kMsgResourceLibraryName, 57103)

#define KIVO_DECLARE_MESSAGE_ID(name, id) inline constexpr KivoMessageId name = id;
KIVO_MESSAGE_IDS(KIVO_DECLARE_MESSAGE_ID)
#undef KIVO_DECLARE_MESSAGE_ID
