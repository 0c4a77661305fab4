// Named settings: looked up in the product's registry key, then in the settings section of the
// per-user profile file. Nothing is cached: every lookup reads registry and file anew.
#pragma once

#include "kivo/foundation/kivo_string.h"

// The value from the registry or the profile file; empty when neither has it.
[[nodiscard]] KivoString lookupSetting(const KivoString &name);
// The data of the value under the product key, as a text; empty when missing.
[[nodiscard]] KivoString readRegistrySetting(const KivoString &name);
// The key of the section in the lookup profile file (the profile folder setting, then the
// profile file name); empty when missing. Values longer than 4095 bytes are cut.
[[nodiscard]] KivoString readProfileSetting(const KivoString &section, const KivoString &key);
// Writes the key into the profile file of the "USER_DATA" folder; true when written.
bool writeProfileSetting(const KivoString &section, const KivoString &key, const KivoString &value);
// The key of the settings section of the profile file in the Windows folder, as a number not 0.
[[nodiscard]] bool readProfileFlag(const KivoString &key);

// A folder setting for which the platform has a default ("KIVO_HOME", "USER_DATA"): the
// registry, then the environment, then the default. Never reads the profile file, whose own
// folder is such a setting.
[[nodiscard]] KivoString folderSetting(const KivoString &name);
// The platform's default of a setting; empty for settings without one.
[[nodiscard]] KivoString defaultSetting(const KivoString &name);
