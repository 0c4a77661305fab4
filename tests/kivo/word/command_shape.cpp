/*
 * Turns recorded Word commands into short strings, so that a test can compare a whole call with
 * one expected text. commandShape writes the command number, the options and the kind of result,
 * then adds the operands in the order they were recorded. commandShapes does this for a list and
 * keeps its order, so a difference in sequence shows as well.
 */
#include "kivo/word/command_shape.h"

namespace kivo_test {
namespace {

std::string resultShape(const RecordedCommand &call) {
  // Settled before the switch, so the result type of a statement is never looked at.
  if (!call.withResult) {
    return "stmt";
  }
  switch (call.resultType) {
  case kWordTypeShort:
    return "short";
  case kWordTypeLong:
    return "long";
  case kWordTypeString:
    return "text(" + std::to_string(call.resultBufferSize) + ")";
  default:
    return "type" + std::to_string(call.resultType);
  }
}

std::string valueShape(const RecordedOperand &operand) {
  if (operand.type == kWordTypeString) {
    return "'" + operand.text + "'";
  }
  return std::to_string(operand.number);
}

std::string operandShape(const RecordedOperand &operand) {
  // Field id 0 marks an operand passed by position, written as a type letter and its value: a
  // short 7 gives S7, the text x gives T'x'.
  if (operand.fieldId == 0) {
    const char *letter = operand.type == kWordTypeShort  ? "S"
                         : operand.type == kWordTypeLong ? "L"
                                                         : "T";
    return letter + valueShape(operand);
  }
  std::string field = "F" + std::to_string(operand.fieldId);
  // An output field has no value to show when the command is sent, so only a question mark follows
  // its number. For text the buffer size is added: field 5 with 256 bytes gives F5?t256.
  if (operand.mode == kWordFieldOut) {
    return field + "?" +
           (operand.type == kWordTypeString ? "t" + std::to_string(operand.bufferSize) : "");
  }
  return field + "=" + valueShape(operand);
}

} // namespace

std::string commandShape(const RecordedCommand &call) {
  std::string shape =
      std::to_string(call.command) + "/" + std::to_string(call.options) + " " + resultShape(call);
  for (const RecordedOperand &operand : call.operands) {
    shape += " " + operandShape(operand);
  }
  return shape;
}

std::vector<std::string> commandShapes(const std::vector<RecordedCommand> &calls) {
  std::vector<std::string> shapes;
  for (const RecordedCommand &call : calls) {
    shapes.push_back(commandShape(call));
  }
  return shapes;
}

} // namespace kivo_test
