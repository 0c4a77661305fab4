/*
 * Checking and proposing share one character test, so a proposed name passes the check: "Unit
 * price: net" becomes "Unit_price__net".
 */
#include "kivo/edit/command_name_rule.h"

#include <algorithm>

namespace {

bool isRefused(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '.' || c == '=' ||
         c == '|' || c == ',';
}

} // namespace

// An empty name holds no refused character and gives false.
bool holdsRefusedNameCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), isRefused);
}

std::string proposedCommandName(std::string_view label) {
  std::string name(label);
  std::replace_if(name.begin(), name.end(), isRefused, '_');
  return name;
}
