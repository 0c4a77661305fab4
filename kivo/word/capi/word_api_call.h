// One wrapper's command on the shared command buffer: operands added in order, texts kept alive
// until the dispatch, then the result and the out fields read back. Every WordAPI wrapper is
// built from it.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/word/capi/word_command_buffer.h"

#include <cstdint>
#include <deque>
#include <string>

// The buffer every wrapper fills; a wrapper's values are valid until the next wrapper runs.
WordCommandBuffer &sharedWordCommandBuffer();

// The room a wrapper gives a text result that may be long (a path, a document's name).
inline constexpr int kLongTextSize = 3000;

// Runs the function command without operands; answers its short result.
short shortFunction(short command);

class WordApiCall {
public:
  static WordApiCall statement(short command);
  static WordApiCall functionShort(short command);
  static WordApiCall functionLong(short command);
  // A text result in a buffer of its own of this many bytes.
  static WordApiCall functionText(short command, int size);
  // A text result into the caller's buffer.
  static WordApiCall functionTextInto(short command, char *buffer, int size);

  WordApiCall(const WordApiCall &) = delete;
  WordApiCall &operator=(const WordApiCall &) = delete;
  // Moving keeps the kept texts where they are, so the operands still point at them.
  WordApiCall(WordApiCall &&) = default;

  WordApiCall &shortParam(short value);
  WordApiCall &longParam(std::int32_t value);
  WordApiCall &textParam(const KivoString &text);
  WordApiCall &shortIn(int fieldId, short value);
  WordApiCall &shortOut(int fieldId);
  WordApiCall &textIn(int fieldId, const KivoString &text);
  WordApiCall &textOut(int fieldId, int size);
  // Into the caller's buffer.
  WordApiCall &textOutInto(int fieldId, char *buffer, int size);

  // Dispatches, checks for the busy result (wrappers without dialog fields and command 124),
  // and stores the result as the last result.
  short run(short options = 2);
  // Neither the busy check nor the last result: for the commands that report only their own
  // dispatch result.
  short runUnrecorded(short options = 2);

  [[nodiscard]] short shortResult() const;
  [[nodiscard]] std::int32_t longResult() const;
  [[nodiscard]] KivoString textResult() const;
  [[nodiscard]] short outShort(int fieldId) const;
  [[nodiscard]] KivoString outText(int fieldId) const;

private:
  WordApiCall(short command, int resultType, WordCommandBuffer &buffer);
  char *keepText(const KivoString &text);
  char *keepBuffer(int size);
  const WordCommandOperand *fieldOperand(int fieldId) const;

  short command_;
  bool asFunction_;
  bool hasFields_ = false;
  WordCommandBuffer &buffer_;
  std::deque<std::string> texts_;
};

// The text in a character buffer filled by Word: up to its terminator or its size.
KivoString textOfWordBuffer(const char *characters, int size);
