/*
 * Resolves a named setting from several sources, stopping at the first that defines it.
 */
#include "kivo/foundation/config_variable.h"

#include "host/win32/environment.h"
#include "kivo/foundation/settings_lookup.h"

KivoConfigVariable::KivoConfigVariable(const KivoString &name) { setName(name); }

void KivoConfigVariable::setName(const KivoString &name) {
  if (name == name_)
    return;
  name_ = name;
  if (name_.isEmpty())
    return;
  value_ = lookupSetting(name_);
  // An empty result counts as not found, so a setting stored as empty text falls through to the
  // environment.
  defined_ = !value_.isEmpty();
  if (defined_)
    return;
  // A variable set to the empty text is defined, with that empty value.
  if (std::optional<std::string> environment = host::win32::environmentVariable(name_.str())) {
    value_ = KivoString(*environment);
    defined_ = true;
    return;
  }
  value_ = defaultSetting(name_);
  defined_ = !value_.isEmpty();
}
