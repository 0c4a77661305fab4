/*
 * Turns a jump command into text and back. The constructor splits a text at its first blank and
 * has hypertextKind name the verb, while toText joins hypertextVerb and the argument again.
 * extractHypertextCommand strips the message prefix first, so its result is what the constructor
 * takes; its error markers come back as ordinary text, which a caller has to tell apart.
 */
#include "kivo/generation/hypertext_command.h"

const char *const kHypertextMessagePrefix = "message Kivo";
const char *const kGotoDocumentElementVerb = "gotoDocumentElement";
const char *const kGotoSourceObjectVerb = "gotoSourceObject";

KivoHypertextCommand::KivoHypertextCommand(const KivoString &text) : kind_(invalidCommand) {
  const int blank = text.find(' ');
  if (blank < 0) {
    return;
  }
  kind_ = hypertextKind(KivoString(text.str().substr(0, static_cast<std::size_t>(blank))));
  // "gotoSourceObject A B" splits at index 16 and keeps "A B". A text that ends in its first blank
  // gives an empty argument, since substr accepts a start equal to the size.
  argument_ = KivoString(text.str().substr(static_cast<std::size_t>(blank) + 1));
}

KivoHypertextCommand::~KivoHypertextCommand() = default;

KivoString KivoHypertextCommand::toText() const {
  KivoString text = hypertextVerb(kind_);
  text += ' ';
  text += argument_;
  return text;
}

KivoString KivoHypertextCommand::toMessageText() const {
  KivoString text(kHypertextMessagePrefix);
  text += ' ';
  text += toText();
  return text;
}

KivoString hypertextVerb(int kind) {
  switch (kind) {
  case KivoHypertextCommand::invalidCommand:
    return "<INVALID COMMAND>";
  case KivoHypertextCommand::gotoDocumentElement:
    return kGotoDocumentElementVerb;
  case KivoHypertextCommand::gotoSourceObject:
    return kGotoSourceObjectVerb;
  default:
    return KivoString();
  }
}

int hypertextKind(const KivoString &verb) {
  if (verb == KivoString(kGotoDocumentElementVerb)) {
    return KivoHypertextCommand::gotoDocumentElement;
  }
  if (verb == KivoString(kGotoSourceObjectVerb)) {
    return KivoHypertextCommand::gotoSourceObject;
  }
  return KivoHypertextCommand::invalidCommand;
}

KivoString extractHypertextCommand(const KivoString &message) {
  const int first = message.find(' ');
  const int second = first < 0 ? -1 : message.find(' ', first + 1);
  if (second < 0) {
    return "<INVALID MARKER SYNTAX>";
  }
  const std::string &text = message.str();
  // "message Kivo gotoSourceObject X" has its blanks at 7 and 12, so 12 characters are compared
  // and the command starts at 13. A doubled blank after "message" moves the second blank to 8 and
  // fails.
  if (text.compare(0, static_cast<std::size_t>(second), kHypertextMessagePrefix) != 0) {
    return "<INVALID HYPERTEXT COMMAND>";
  }
  return KivoString(text.substr(static_cast<std::size_t>(second) + 1));
}
