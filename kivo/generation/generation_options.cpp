/*
 * Turns the settings' text into the options of one run. readGenerationOptions assigns all three
 * fields, so the struct's own defaults do not outlast a read.
 */
#include "kivo/generation/generation_options.h"

#include "kivo/foundation/config_variable.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace {

bool settingIsTrue(const char *name) {
  std::string value = KivoConfigVariable(name).getValue().str();
  for (char &c : value) {
    // toupper is defined only for unsigned char values and EOF, hence the inner cast.
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return value == "TRUE";
}

} // namespace

int leadingDecimal(const KivoString &text) {
  const std::string &value = text.str();
  std::size_t at = 0;
  while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at]))) {
    ++at;
  }
  bool negative = false;
  if (at < value.size() && (value[at] == '+' || value[at] == '-')) {
    negative = value[at] == '-';
    ++at;
  }
  long long number = 0;
  for (; at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])); ++at) {
    // The clamp at each digit keeps the next product within long long, however many digits follow:
    // " 12ab" gives 12, "-99999999999" gives -INT_MAX.
    number = std::min<long long>(number * 10 + (value[at] - '0'), INT_MAX);
  }
  return static_cast<int>(negative ? -number : number);
}

KivoGenerationOptions readGenerationOptions() {
  KivoGenerationOptions options;
  options.maxRecursionLevel = leadingDecimal(KivoConfigVariable("MaxRecursionLevel").getValue());
  options.recursionIndent = settingIsTrue("RecursionIndent");
  options.paraMarkerAfterRepeat = settingIsTrue("ParaMarkerAfterRepeat");
  return options;
}
