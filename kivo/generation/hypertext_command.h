// KivoHypertextCommand: where a line of a log or report leads, to an element of a document or to
// a source object. It has a text form ("<verb> <argument>") and a message form that prefixes the
// text form with "message Kivo"; both read back.
#pragma once

#include "kivo/foundation/kivo_string.h"

extern const char *const kHypertextMessagePrefix;
extern const char *const kGotoDocumentElementVerb;
extern const char *const kGotoSourceObjectVerb;

class KivoHypertextCommand {
public:
  enum Kind { invalidCommand = 0, gotoDocumentElement = 1, gotoSourceObject = 2 };

  KivoHypertextCommand(int kind, const KivoString &argument) : kind_(kind), argument_(argument) {}
  // Reads a text form: the verb up to the first blank, the argument everything after it. A text
  // without a blank is kind 0 with an empty argument.
  explicit KivoHypertextCommand(const KivoString &text);
  KivoHypertextCommand(const KivoHypertextCommand &) = default;
  KivoHypertextCommand &operator=(const KivoHypertextCommand &) = default;
  virtual ~KivoHypertextCommand();

  [[nodiscard]] int getKind() const { return kind_; }
  [[nodiscard]] KivoString getArgument() const { return argument_; }
  [[nodiscard]] KivoString toText() const;
  [[nodiscard]] KivoString toMessageText() const;

private:
  int kind_;
  KivoString argument_;
};

// "<INVALID COMMAND>" for kind 0, the empty text for unknown kinds.
[[nodiscard]] KivoString hypertextVerb(int kind);
// Exact comparison: a verb in other letter case is kind 0.
[[nodiscard]] int hypertextKind(const KivoString &verb);
// The text form inside a message form, or "<INVALID MARKER SYNTAX>" for a text with fewer than
// two blanks, or "<INVALID HYPERTEXT COMMAND>" when its first two words are not "message Kivo".
[[nodiscard]] KivoString extractHypertextCommand(const KivoString &message);
