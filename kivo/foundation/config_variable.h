// KivoConfigVariable: a named setting with its value, looked up once when it is named: in the
// registry and the profile file, then in the environment, then (for the home and per-user data
// folders) the platform's default.
#pragma once

#include "kivo/foundation/kivo_string.h"

class KivoConfigVariable {
public:
  KivoConfigVariable() = default;
  explicit KivoConfigVariable(const KivoString &name);

  // Looks the value up unless the name is the current one; an empty name keeps the value.
  void setName(const KivoString &name);
  [[nodiscard]] KivoString getName() const { return name_; }
  [[nodiscard]] KivoString getValue() const { return value_; }
  [[nodiscard]] bool isDefined() const { return defined_; }

  // Names and values compared byte for byte; whether either is defined does not count.
  bool operator==(const KivoConfigVariable &other) const {
    return name_ == other.name_ && value_ == other.value_;
  }

private:
  KivoString name_;
  KivoString value_;
  bool defined_ = false;
};
