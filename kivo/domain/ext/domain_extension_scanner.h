// The scanner of the domain extension file: it cuts the characters of the file into the tokens
// the parser asks for, one at a time, and counts lines for the error messages.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <functional>
#include <iosfwd>
#include <vector>

enum class KivoDomainExtensionToken {
  END = 0,
  CLASS = 257,
  END_CLASS = 258,
  NAME = 259,
  CRITERIA = 260,
  QUOTED = 261,
  CONSTRUCTOR = 262,
  REMOVE = 263,
  ATTRIBUTE = 264,
  VAR = 265,
  UNARY_RELATIONSHIP = 266,
  NARY_RELATIONSHIP = 267,
  EOL = 268,
  SOURCE = 269,
  END_SOURCE = 270,
  EXISTING_CLASS = 271,
};

class KivoDomainExtensionScanner {
public:
  // The next byte of the input as 0 to 255, or kEndOfInput; a byte 0 ends the input too.
  using CharSource = std::function<int()>;
  static constexpr int kEndOfInput = -1;

  // Characters that begin no token are skipped and copied to the echo stream.
  KivoDomainExtensionScanner(CharSource source, std::ostream &echo);

  // The next token; END once the input is exhausted, and for every call after that.
  KivoDomainExtensionToken nextToken();
  // The text of the token returned last, valid until the next call.
  const KivoString &tokenText() const { return text_; }
  // 1 plus the line ends read so far, those inside strings and comments included.
  int lineNumber() const { return line_; }

private:
  int read();
  void giveBack(int character);
  KivoDomainExtensionToken scanName(int first);
  KivoDomainExtensionToken scanQuoted();
  KivoDomainExtensionToken scanComment();
  bool scanVariable();

  CharSource source_;
  std::ostream &echo_;
  // Characters read ahead and given back, the next one last.
  std::vector<int> pending_;
  bool ended_ = false;
  int line_ = 1;
  KivoString text_;
};
