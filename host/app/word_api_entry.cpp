// Word's C API entry, exported by the program under the name the add-in looks up. With the
// setting KIVO_TRACE_WORD_API naming a file, each call is appended to it as one line (the
// command number, its operands after the call, Word's answer), for finding out what an add-in
// asked of Word.
#include "host/word/capi/command_dispatch.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using host::word::capi::CommandOperands;
using host::word::capi::WordCommandOperand;
namespace operand_type = host::word::capi::operand_type;

std::ofstream *traceFile() {
  static const std::unique_ptr<std::ofstream> file = []() -> std::unique_ptr<std::ofstream> {
    const char *path = std::getenv("KIVO_TRACE_WORD_API");
    if (path == nullptr || *path == '\0')
      return nullptr;
    auto opened = std::make_unique<std::ofstream>(path, std::ios::app);
    return opened->is_open() ? std::move(opened) : nullptr;
  }();
  return file.get();
}

std::string operandText(const WordCommandOperand &operand) {
  if ((operand.typeWord & operand_type::ArrayBit) != 0)
    return "array";
  switch (host::word::capi::typeOf(operand)) {
  case operand_type::None:
    return "-";
  case operand_type::String:
    return "\"" + CommandOperands::text(operand) + "\"";
  default:
    return std::to_string(CommandOperands::number(operand));
  }
}

void trace(std::ofstream &file, short command, short count, const WordCommandOperand *arguments,
           short answer) {
  file << static_cast<std::uint16_t>(command) << " (";
  for (short i = 0; i < count && arguments != nullptr; ++i)
    file << (i > 0 ? ", " : "") << operandText(arguments[i]);
  file << ") -> " << answer << std::endl;
}

} // namespace

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count, WordCommandOperand *arguments,
                  WordCommandOperand *result) {
  const short answer =
      host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
  if (std::ofstream *file = traceFile())
    trace(*file, command, count, arguments, answer);
  return answer;
}
