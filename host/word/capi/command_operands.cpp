/*
 * Turns the raw operand array of one call into typed reads and writes. The lookups scan the array
 * and hand back a pointer into the caller's memory, so a value set through it lands where the
 * caller reads it. Numbers and texts convert into each other as the operand's type asks, and the
 * optional-returning readers combine lookup and conversion, empty when the operand is absent.
 */
#include "host/word/capi/command_operands.h"

#include <cstring>

namespace host::word::capi {

CommandOperands::CommandOperands(WordCommandOperand *arguments, int count)
    : arguments_(arguments,
                 arguments == nullptr || count < 0 ? 0 : static_cast<std::size_t>(count)) {}

// Dialog fields are stepped over without being counted, because the short circuit leaves `seen`
// alone for them. With field ids 0, 404, 0, index 1 is the third operand.
WordCommandOperand *CommandOperands::positional(int index) const {
  int seen = 0;
  for (WordCommandOperand &operand : arguments_) {
    if (operand.fieldId == 0 && seen++ == index) {
      return &operand;
    }
  }
  return nullptr;
}

WordCommandOperand *CommandOperands::field(int fieldId) const {
  for (WordCommandOperand &operand : arguments_) {
    if (operand.fieldId == fieldId) {
      return &operand;
    }
  }
  return nullptr;
}

std::int32_t CommandOperands::number(const WordCommandOperand &operand) {
  switch (typeOf(operand)) {
  case operand_type::Short: {
    std::int16_t value;
    std::memcpy(&value, &operand.value, sizeof value);
    return value;
  }
  case operand_type::Long: {
    std::int32_t value;
    std::memcpy(&value, &operand.value, sizeof value);
    return value;
  }
  case operand_type::Double: {
    double value;
    std::memcpy(&value, &operand.value, sizeof value);
    return static_cast<std::int32_t>(value);
  }
  // Only the leading digits count: "12 cm" gives 12, and a text without any gives 0.
  case operand_type::String:
    return static_cast<std::int32_t>(std::strtol(text(operand).c_str(), nullptr, 10));
  default:
    return 0;
  }
}

std::string CommandOperands::text(const WordCommandOperand &operand) {
  if (typeOf(operand) != operand_type::String) {
    // number() calls back here only for the String type, which this branch excludes, so the two
    // never loop.
    return std::to_string(number(operand));
  }
  const char *buffer = reinterpret_cast<const char *>(static_cast<std::uintptr_t>(operand.value));
  if (buffer == nullptr) {
    return {};
  }
  // Size 0 means no bound was given, so the text runs to its terminator.
  if (operand.bufferSize == 0) {
    return buffer;
  }
  return std::string(buffer, strnlen(buffer, operand.bufferSize));
}

void CommandOperands::setNumber(WordCommandOperand &operand, std::int32_t value) {
  if (typeOf(operand) == operand_type::String) {
    setText(operand, std::to_string(value));
    return;
  }
  // Clears all eight bytes first, since a short fills only two of them and a long four.
  operand.value = 0;
  if (typeOf(operand) == operand_type::Short) {
    const auto shortValue = static_cast<std::int16_t>(value);
    std::memcpy(&operand.value, &shortValue, sizeof shortValue);
  } else if (typeOf(operand) == operand_type::Double) {
    const double doubleValue = value;
    std::memcpy(&operand.value, &doubleValue, sizeof doubleValue);
  } else {
    std::memcpy(&operand.value, &value, sizeof value);
  }
}

void CommandOperands::setText(WordCommandOperand &operand, std::string_view value) {
  char *buffer = reinterpret_cast<char *>(static_cast<std::uintptr_t>(operand.value));
  if (buffer == nullptr || operand.bufferSize == 0) {
    return;
  }
  // One byte stays reserved for the terminator; the check above keeps the subtraction from
  // wrapping. "aé" is three bytes: in a buffer of 3 the length starts at 2, the byte there
  // continues the "é", and "a" is written.
  std::size_t length = std::min<std::size_t>(value.size(), operand.bufferSize - 1u);
  // Never cut a UTF-8 sequence apart: back off over continuation bytes.
  while (length > 0 && length < value.size() &&
         (static_cast<unsigned char>(value[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(buffer, value.data(), length);
  buffer[length] = '\0';
}

std::optional<std::int32_t> CommandOperands::numberAt(int index) const {
  WordCommandOperand *operand = positional(index);
  return operand != nullptr ? std::optional(number(*operand)) : std::nullopt;
}

std::optional<std::int32_t> CommandOperands::fieldNumber(int fieldId) const {
  WordCommandOperand *operand = field(fieldId);
  return operand != nullptr ? std::optional(number(*operand)) : std::nullopt;
}

std::optional<std::string> CommandOperands::fieldText(int fieldId) const {
  WordCommandOperand *operand = field(fieldId);
  return operand != nullptr ? std::optional(text(*operand)) : std::nullopt;
}

} // namespace host::word::capi
