// The C API entry that this test program exports as "wdCommandDispatch": it records every
// command the add-in sends and answers through a responder the test sets (Word's result 0 with
// nothing filled in when none is set).
#pragma once

#include "kivo/word/capi/word_command_buffer.h"

#include <functional>
#include <string>
#include <vector>

namespace kivo_test {

struct RecordedOperand {
  int type = 0;
  int mode = 0;
  bool array = false;
  int fieldId = 0;
  int bufferSize = 0;
  int reserved = 0;
  std::int64_t number = 0; // a short or a long, sign-extended
  double real = 0;
  std::string text; // the characters of a text operand when it was sent
};

struct RecordedCommand {
  int command = 0; // Word numbers commands up to 65535
  short options = 0;
  short count = 0;
  bool withResult = false;
  int resultType = 0;
  int resultBufferSize = 0;
  std::vector<RecordedOperand> operands;
};

using CommandResponder = std::function<short(
    const RecordedCommand &call, WordCommandOperand *arguments, WordCommandOperand *result)>;

class RecordingDispatcher {
public:
  RecordingDispatcher();
  ~RecordingDispatcher();

  void respond(CommandResponder responder);
  [[nodiscard]] const std::vector<RecordedCommand> &calls() const;
  [[nodiscard]] std::vector<int> commandNumbers() const;
  void clear();
};

// Word's own answer, from the engine running in this process.
short answerFromWord(const RecordedCommand &call, WordCommandOperand *arguments,
                     WordCommandOperand *result);

// Filling in what Word answers.
void answerShort(WordCommandOperand *result, short value);
void answerLong(WordCommandOperand *result, std::int32_t value);
void answerText(WordCommandOperand &operand, const std::string &text);
WordCommandOperand *outField(WordCommandOperand *arguments, int count, int fieldId);

} // namespace kivo_test
