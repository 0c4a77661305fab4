// KivoStatus: the one result type of the system, a code (0 is success) and a message for the
// user. Returned, filled through a reference, or thrown and caught by reference at entry points.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/message_ids.h"

class KivoStatus {
public:
  KivoStatus() = default;
  KivoStatus(int code, const KivoString &text);
  // The texts joined with nothing between them.
  KivoStatus(int code, const KivoString &text1, const KivoString &text2);
  KivoStatus(int code, const KivoString &text1, const KivoString &text2, const KivoString &text3);
  KivoStatus(int code, const KivoString &text1, const KivoString &text2, const KivoString &text3,
             const KivoString &text4);
  // The message is the resource text of the id, with its inserts.
  KivoStatus(int code, KivoMessageId id);
  KivoStatus(int code, KivoMessageId id, const KivoString &insert1);
  KivoStatus(int code, KivoMessageId id, const KivoString &insert1, const KivoString &insert2);
  KivoStatus(const KivoStatus &other) = default;
  KivoStatus &operator=(const KivoStatus &other) = default;
  virtual ~KivoStatus();

  // Equal codes and messages equal byte for byte.
  bool operator==(const KivoStatus &other) const = default;

  int getCode() const { return code_; }
  KivoString getMessage() const { return message_; }
  // The text that names the code.
  KivoString getCodeText() const;

  bool setCode(int code);
  bool setMessage(const KivoString &text);
  bool setMessage(KivoMessageId id);
  bool setMessage(KivoMessageId id, const KivoString &insert1);
  bool setMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);
  bool appendMessage(const KivoString &text);
  bool appendMessage(KivoMessageId id);
  bool appendMessage(KivoMessageId id, const KivoString &insert1);
  bool appendMessage(KivoMessageId id, const KivoString &insert1, const KivoString &insert2);

  bool isOk() const { return code_ == 0; }
  // No code counts as a warning.
  bool isWarning() const { return false; }
  bool isError() const { return !isOk() && !isWarning(); }

  // Shows the message, a blank and the code's text in a warning box.
  void display() const;

private:
  int code_ = 0;
  KivoString message_;
};

// The resource text that names a status code; codes without a name of their own give the text
// of the unknown-code message.
[[nodiscard]] KivoString statusCodeText(int code);
// The message id of that text.
[[nodiscard]] KivoMessageId statusCodeMessageId(int code);

// The shared success status (code 0, no message).
const KivoStatus &okStatus();
// The shared status of operations without a body in a given class (code 61).
const KivoStatus &notImplementedStatus();
