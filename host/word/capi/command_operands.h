// The operands of a C API command as the caller lays them out: 16 bytes each, a value (a short,
// long, double or a pointer to a UTF-8 text buffer), the buffer's size in bytes, a type word
// (type, array bit, dialog-field mode) and the dialog field's id (0 for a positional argument).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host::word::capi {

struct WordCommandOperand {
  std::uint64_t value;
  std::uint16_t bufferSize;
  std::uint16_t typeWord;
  std::uint16_t fieldId;
  std::uint16_t reserved;
};
static_assert(sizeof(WordCommandOperand) == 16);

namespace operand_type {
inline constexpr std::uint16_t None = 0;
inline constexpr std::uint16_t Short = 1;
inline constexpr std::uint16_t Long = 2;
inline constexpr std::uint16_t Double = 3;
inline constexpr std::uint16_t String = 4;
inline constexpr std::uint16_t ArrayBit = 0x10;
inline constexpr std::uint16_t ModeIn = 1 << 5;
inline constexpr std::uint16_t ModeOut = 2 << 5;
} // namespace operand_type

inline std::uint16_t typeOf(const WordCommandOperand &operand) { return operand.typeWord & 0xF; }
inline bool isOut(const WordCommandOperand &operand) {
  return (operand.typeWord & operand_type::ModeOut) != 0;
}

// The arguments of one call: positional ones by order, dialog fields by id.
class CommandOperands {
public:
  CommandOperands(WordCommandOperand *arguments, int count);

  // Null when absent.
  WordCommandOperand *positional(int index) const;
  WordCommandOperand *field(int fieldId) const;

  // Values of an operand as its type says; a text is its buffer up to its terminator.
  static std::int32_t number(const WordCommandOperand &operand);
  static std::string text(const WordCommandOperand &operand);
  // Writes a number into an out operand, or a text into its buffer (cut at a character
  // boundary to fit with its terminator).
  static void setNumber(WordCommandOperand &operand, std::int32_t value);
  static void setText(WordCommandOperand &operand, std::string_view value);

  std::optional<std::int32_t> numberAt(int index) const;
  std::optional<std::int32_t> fieldNumber(int fieldId) const;
  std::optional<std::string> fieldText(int fieldId) const;

private:
  std::span<WordCommandOperand> arguments_;
};

} // namespace host::word::capi
