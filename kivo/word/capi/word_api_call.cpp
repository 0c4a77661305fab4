/*
 * Builds and dispatches one Word command at a time on a single shared command buffer. A factory
 * method resets the buffer for a statement or a function, the chained parameter and field methods
 * append operands, run dispatches, and the result and out methods decode what Word wrote back.
 * Starting another WordApiCall resets that buffer, so a call has to be finished and its results
 * read before the next one is made. Texts live in the call object, which must therefore outlast
 * the dispatch.
 */
#include "kivo/word/capi/word_api_call.h"

#include "kivo/word/capi/word_api_state.h"
#include "kivo/word/capi/word_dispatch.h"

#include <cstring>

WordCommandBuffer &sharedWordCommandBuffer() {
  static WordCommandBuffer buffer{};
  return buffer;
}

WordApiCall::WordApiCall(short command, int resultType, WordCommandBuffer &buffer)
    : command_(command), asFunction_(resultType != 0), buffer_(buffer) {
  initCommandBuffer(buffer_, resultType, nullptr, 0);
}

WordApiCall WordApiCall::statement(short command) {
  return WordApiCall(command, kWordTypeNone, sharedWordCommandBuffer());
}

WordApiCall WordApiCall::functionShort(short command) {
  return WordApiCall(command, kWordTypeShort, sharedWordCommandBuffer());
}

WordApiCall WordApiCall::functionLong(short command) {
  return WordApiCall(command, kWordTypeLong, sharedWordCommandBuffer());
}

WordApiCall WordApiCall::functionText(short command, int size) {
  // The result buffer belongs to the call, so the call is made first and the command buffer is
  // then set up again with the real address and size.
  WordApiCall call(command, kWordTypeString, sharedWordCommandBuffer());
  initCommandBuffer(call.buffer_, kWordTypeString, call.keepBuffer(size), size);
  return call;
}

WordApiCall WordApiCall::functionTextInto(short command, char *buffer, int size) {
  WordApiCall call(command, kWordTypeString, sharedWordCommandBuffer());
  initCommandBuffer(call.buffer_, kWordTypeString, buffer, size);
  return call;
}

char *WordApiCall::keepText(const KivoString &text) {
  // A deque does not move its elements as it grows at the end, so pointers already put in operands
  // stay good; a vector could relocate short strings, which may hold their characters inside
  // themselves.
  return texts_.emplace_back(text.str()).data();
}

char *WordApiCall::keepBuffer(int size) {
  // One byte more than Word is told of, so that a full buffer still ends in a terminator.
  return texts_.emplace_back(static_cast<std::size_t>(size) + 1, '\0').data();
}

WordApiCall &WordApiCall::shortParam(short value) {
  addShortParam(buffer_, value);
  return *this;
}

WordApiCall &WordApiCall::longParam(std::int32_t value) {
  addLongParam(buffer_, value);
  return *this;
}

WordApiCall &WordApiCall::textParam(const KivoString &text) {
  addStringParam(buffer_, keepText(text));
  return *this;
}

WordApiCall &WordApiCall::shortIn(int fieldId, short value) {
  hasFields_ = true;
  addShortField(buffer_, value, fieldId, kWordFieldIn);
  return *this;
}

WordApiCall &WordApiCall::shortOut(int fieldId) {
  hasFields_ = true;
  addShortField(buffer_, 0, fieldId, kWordFieldOut);
  return *this;
}

WordApiCall &WordApiCall::textIn(int fieldId, const KivoString &text) {
  hasFields_ = true;
  char *characters = keepText(text);
  // The size counts the terminator: "Doc" is sent with 4.
  addStringField(buffer_, characters, fieldId, kWordFieldIn, text.length() + 1);
  return *this;
}

WordApiCall &WordApiCall::textOut(int fieldId, int size) {
  return textOutInto(fieldId, keepBuffer(size), size);
}

WordApiCall &WordApiCall::textOutInto(int fieldId, char *buffer, int size) {
  hasFields_ = true;
  addStringField(buffer_, buffer, fieldId, kWordFieldOut, size);
  return *this;
}

// Returns the dispatch result, which is not the command's own value; that is read afterwards with
// shortResult, longResult or textResult.
short WordApiCall::run(short options) {
  short result = dispatchWordCommand(command_, options, buffer_, asFunction_);
  if (!hasFields_ || command_ == 124) {
    reportWordBusyOnce(result);
  }
  setWordLastResult(result);
  return result;
}

short WordApiCall::runUnrecorded(short options) {
  return dispatchWordCommand(command_, options, buffer_, asFunction_);
}

short WordApiCall::shortResult() const { return operandShort(buffer_.returnOperand); }

std::int32_t WordApiCall::longResult() const { return operandLong(buffer_.returnOperand); }

KivoString WordApiCall::textResult() const {
  return textOfWordBuffer(operandCharacters(buffer_.returnOperand),
                          buffer_.returnOperand.bufferSize);
}

const WordCommandOperand *WordApiCall::fieldOperand(int fieldId) const {
  // Where a field is sent both ways, its value comes back in the out operand.
  const WordCommandOperand *found = nullptr;
  for (int i = 0; i < buffer_.argumentCount; ++i) {
    const WordCommandOperand &operand = buffer_.arguments[i];
    // An out operand wins wherever it stands. wordCommand213 adds field 57 as out and then as in,
    // and the later in operand does not replace it; in wordCommand203 field 54 is first found as
    // in and then replaced by the out one.
    if (operand.fieldId == fieldId && (found == nullptr || operandMode(operand) == kWordFieldOut)) {
      found = &operand;
    }
  }
  return found;
}

short WordApiCall::outShort(int fieldId) const {
  const WordCommandOperand *operand = fieldOperand(fieldId);
  // A field that was never added also reads as 0, so the answer alone does not tell the two cases
  // apart.
  return operand != nullptr ? operandShort(*operand) : 0;
}

KivoString WordApiCall::outText(int fieldId) const {
  const WordCommandOperand *operand = fieldOperand(fieldId);
  if (operand == nullptr) {
    return KivoString();
  }
  return textOfWordBuffer(operandCharacters(*operand), operand->bufferSize);
}

KivoString textOfWordBuffer(const char *characters, int size) {
  if (characters == nullptr || size <= 0) {
    return KivoString();
  }
  // The search is bounded by size, so a buffer without a terminator is not read past its end. With
  // size 4, the bytes a, b, 0, x give "ab", while a, b, c, d give all four.
  const void *end = std::memchr(characters, '\0', static_cast<std::size_t>(size));
  std::size_t length =
      end != nullptr ? static_cast<const char *>(end) - characters : static_cast<std::size_t>(size);
  return KivoString(std::string(characters, length));
}

short shortFunction(short command) {
  WordApiCall call = WordApiCall::functionShort(command);
  call.run();
  return call.shortResult();
}
