// One C API call as its handlers see it: the engine, the operands, the return operand, and the
// ways to read in-fields and to write out-fields and results.
#pragma once

#include "host/word/automation/objects.h"
#include "host/word/capi/command_dispatch.h"

#include <map>
#include <optional>
#include <string>

namespace host::word::capi {

using namespace host::word::automation;

struct CommandCall {
  WordEngine &engine;
  std::shared_ptr<WordEngine> shared;
  CommandOperands arguments;
  WordCommandOperand *result;

  bool isFunction() const { return result != nullptr && typeOf(*result) != operand_type::None; }
  DocumentRef active() const { return activeRef(shared); }
  void answer(std::int32_t value) const {
    if (isFunction()) {
      CommandOperands::setNumber(*result, value);
    }
  }
  void answerText(std::string_view text) const {
    if (isFunction()) {
      CommandOperands::setText(*result, text);
    }
  }
  // Writes an out field when the caller asked for it.
  void writeField(int fieldId, std::int32_t value) const {
    WordCommandOperand *operand = arguments.field(fieldId);
    if (operand != nullptr && isOut(*operand)) {
      CommandOperands::setNumber(*operand, value);
    }
  }
  void writeFieldText(int fieldId, std::string_view value) const {
    WordCommandOperand *operand = arguments.field(fieldId);
    if (operand != nullptr && isOut(*operand)) {
      CommandOperands::setText(*operand, value);
    }
  }
  // An in field's value; nothing for an absent or out field.
  std::optional<std::int32_t> inField(int fieldId) const {
    WordCommandOperand *operand = arguments.field(fieldId);
    if (operand == nullptr || isOut(*operand)) {
      return std::nullopt;
    }
    return CommandOperands::number(*operand);
  }
  std::optional<std::string> inFieldText(int fieldId) const {
    WordCommandOperand *operand = arguments.field(fieldId);
    if (operand == nullptr || isOut(*operand)) {
      return std::nullopt;
    }
    return CommandOperands::text(*operand);
  }
};

using Handler = short (*)(CommandCall &);

// The commands that work at the window's selection: tables, moves, typing, replacing, pictures.
const std::map<int, Handler> &selectionCommands();

} // namespace host::word::capi
