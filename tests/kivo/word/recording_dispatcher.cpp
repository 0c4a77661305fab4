/*
 * Stands in for Word's command entry point in tests: it records each command it receives and lets
 * the test supply the answer. wdCommandDispatch copies the command and its operands into a shared
 * state, then hands the live operands to the responder, if one is set. A responder can fill in
 * results with the answer helpers or pass the command on with answerFromWord. The state is shared
 * by the whole process, so a RecordingDispatcher clears it when it is created and again when it is
 * destroyed.
 */
#include "kivo/word/recording_dispatcher.h"

#include "host/word/capi/command_dispatch.h"

#include <algorithm>
#include <cstring>

namespace kivo_test {
namespace {

struct DispatcherState {
  std::vector<RecordedCommand> calls;
  CommandResponder responder;
};

// wdCommandDispatch is a plain C function with no object to hold its data, so the calls and the
// responder live in this one instance. Two RecordingDispatcher objects alive together would share
// it and clear each other's records.
DispatcherState &state() {
  static DispatcherState instance;
  return instance;
}

RecordedOperand recordOperand(const WordCommandOperand &operand) {
  RecordedOperand recorded;
  recorded.type = operandType(operand);
  recorded.mode = operandMode(operand);
  recorded.array = (operand.typeWord & kWordTypeArrayFlag) != 0;
  recorded.fieldId = operand.fieldId;
  recorded.bufferSize = operand.bufferSize;
  recorded.reserved = operand.reserved;
  // For an array only the description above is kept; its value is not read as a number or text.
  if (recorded.array) {
    return recorded;
  }
  switch (recorded.type) {
  case kWordTypeShort:
    recorded.number = operandShort(operand);
    break;
  case kWordTypeLong:
    recorded.number = operandLong(operand);
    break;
  case kWordTypeDouble:
    recorded.real = operandDouble(operand);
    break;
  case kWordTypeString:
    // An output buffer has not been filled yet when the command arrives, so its characters are not
    // read.
    if (recorded.mode != kWordFieldOut && operandCharacters(operand) != nullptr) {
      recorded.text = operandCharacters(operand);
    }
    break;
  default:
    break;
  }
  return recorded;
}

} // namespace

RecordingDispatcher::RecordingDispatcher() { clear(); }
RecordingDispatcher::~RecordingDispatcher() { clear(); }

// Replaces the earlier responder and stays in force until clear, which also drops the recorded
// calls.
void RecordingDispatcher::respond(CommandResponder responder) {
  state().responder = std::move(responder);
}

// The reference is to the live list: later commands add to it and clear empties it, so copy it to
// keep a snapshot.
const std::vector<RecordedCommand> &RecordingDispatcher::calls() const { return state().calls; }

std::vector<int> RecordingDispatcher::commandNumbers() const {
  std::vector<int> numbers;
  for (const RecordedCommand &call : state().calls) {
    numbers.push_back(call.command);
  }
  return numbers;
}

void RecordingDispatcher::clear() {
  state().calls.clear();
  state().responder = nullptr;
}

short answerFromWord(const RecordedCommand &call, WordCommandOperand *arguments,
                     WordCommandOperand *result) {
  // The engine reads the same 16-byte operands under its own name for them.
  using EngineOperand = host::word::capi::WordCommandOperand;
  // The casts below rely on both types having the same layout; this checks only the size.
  static_assert(sizeof(EngineOperand) == sizeof(WordCommandOperand));
  return host::word::capi::dispatchToRunningWord(
      static_cast<short>(call.command), call.options, call.count,
      reinterpret_cast<EngineOperand *>(arguments), reinterpret_cast<EngineOperand *>(result));
}

void answerShort(WordCommandOperand *result, short value) {
  // Going through the unsigned type keeps the sign out of the higher bits: -1 is stored as 65535.
  result->value = static_cast<std::uint16_t>(value);
}

void answerLong(WordCommandOperand *result, std::int32_t value) {
  result->value = static_cast<std::uint32_t>(value);
}

// Cuts text that does not fit and always ends it with a zero: "abcdef" in a 4-byte buffer becomes
// "abc". The buffer must have at least one byte, since size - 1 is unsigned.
void answerText(WordCommandOperand &operand, const std::string &text) {
  char *buffer = operandCharacters(operand);
  std::size_t size = operand.bufferSize;
  std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

// Both the id and the output mode must match, so an input operand with the same id is passed over.
// The result is null when there is none, so check it before answering.
WordCommandOperand *outField(WordCommandOperand *arguments, int count, int fieldId) {
  for (int i = 0; i < count; ++i) {
    if (arguments[i].fieldId == fieldId && operandMode(arguments[i]) == kWordFieldOut) {
      return &arguments[i];
    }
  }
  return nullptr;
}

} // namespace kivo_test

// C linkage and default visibility let calls to this name from other modules resolve to this
// definition.
extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count, WordCommandOperand *arguments,
                  WordCommandOperand *result) {
  using namespace kivo_test;
  RecordedCommand call;
  // Taken as unsigned so that numbers above 32767 are not recorded as negative; answerFromWord
  // casts them back to short.
  call.command = static_cast<std::uint16_t>(command);
  call.options = options;
  call.count = count;
  call.withResult = result != nullptr;
  if (result != nullptr) {
    call.resultType = operandType(*result);
    call.resultBufferSize = result->bufferSize;
  }
  // The operands are copied before the responder runs, so the record shows what was sent, not what
  // was answered.
  for (int i = 0; i < count; ++i) {
    call.operands.push_back(recordOperand(arguments[i]));
  }
  // The call is stored first, so a responder that looks at calls() finds the current command as
  // the last entry. Without a responder the command returns 0 and its operands stay untouched.
  state().calls.push_back(call);
  return state().responder ? state().responder(call, arguments, result) : 0;
}
