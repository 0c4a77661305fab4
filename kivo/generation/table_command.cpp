// The table command's life: it lends its field separator to Word's conversions between tables
// and text for as long as it lives, and gives Word's own back after.
#include "kivo/generation/table_command.h"

#include "kivo/foundation/settings_lookup.h"

namespace {

// The first character of the setting, or the fallback when it has no value.
char settingCharacter(const char *name, char fallback) {
  const KivoString value = lookupSetting(name);
  return value.isEmpty() ? fallback : value.charAt(0);
}

} // namespace

KivoTableCommand::KivoTableCommand()
    : separator_(settingCharacter("FieldSeparatorChar", '`')),
      savedSeparator_(wordGetTableSeparator()),
      softReturnAlias_(settingCharacter("SoftReturnAliasChar", '^')) {
  wordSetTableSeparator(KivoString(separator_));
}

KivoTableCommand::~KivoTableCommand() { wordSetTableSeparator(KivoString(savedSeparator_)); }
