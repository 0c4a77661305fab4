#include "kivo/domain/ext/domain_extension_scanner.h"

#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace {

using Token = KivoDomainExtensionToken;

// Bytes above 127 count as word characters, so that UTF-8 names and variables stay whole.
bool isWordChar(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@' || c >= 128;
}
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isNameChar(int c) { return isWordChar(c) || isDigit(c) || c == '.'; }
// A variable admits the space among its blanks, never the tab.
bool isVariableChar(int c) { return isWordChar(c) || isDigit(c) || c == ' '; }

constexpr std::array<std::pair<std::string_view, Token>, 11> keywords = {{
    {"CLASS", Token::CLASS},
    {"END_CLASS", Token::END_CLASS},
    {"CRITERIA", Token::CRITERIA},
    {"CONSTRUCTOR", Token::CONSTRUCTOR},
    {"REMOVE", Token::REMOVE},
    {"ATTRIBUTE", Token::ATTRIBUTE},
    {"UNARY_RELATIONSHIP", Token::UNARY_RELATIONSHIP},
    {"NARY_RELATIONSHIP", Token::NARY_RELATIONSHIP},
    {"SOURCE", Token::SOURCE},
    {"END_SOURCE", Token::END_SOURCE},
    {"EXISTING_CLASS", Token::EXISTING_CLASS},
}};

} // namespace

KivoDomainExtensionScanner::KivoDomainExtensionScanner(CharSource source, std::ostream &echo)
    : source_(std::move(source)), echo_(echo) {}

int KivoDomainExtensionScanner::read() {
  int c;
  if (!pending_.empty()) {
    c = pending_.back();
    pending_.pop_back();
  } else if (ended_) {
    return kEndOfInput;
  } else {
    c = source_();
    if (c == kEndOfInput || c == 0) {
      ended_ = true;
      return kEndOfInput;
    }
  }
  if (c == '\n')
    ++line_;
  return c;
}

void KivoDomainExtensionScanner::giveBack(int c) {
  if (c == kEndOfInput)
    return;
  if (c == '\n')
    --line_;
  pending_.push_back(c);
}

KivoDomainExtensionToken KivoDomainExtensionScanner::nextToken() {
  for (;;) {
    int c = read();
    switch (c) {
    case kEndOfInput:
      text_.clear();
      return Token::END;
    case ' ':
    case '\t':
      continue;
    case '\n':
      text_ = "\n";
      return Token::EOL;
    case '#':
      return scanComment();
    case '"':
      return scanQuoted();
    case '%':
      if (scanVariable())
        return Token::VAR;
      break;
    default:
      if (isWordChar(c) || c == '.')
        return scanName(c);
      break;
    }
    echo_.put(static_cast<char>(c));
  }
}

KivoDomainExtensionToken KivoDomainExtensionScanner::scanName(int first) {
  text_ = KivoString(static_cast<char>(first));
  int c;
  while (isNameChar(c = read()))
    text_ += static_cast<char>(c);
  giveBack(c);
  for (const auto &[spelling, token] : keywords)
    if (text_.str() == spelling)
      return token;
  return Token::NAME;
}

// A string has no escapes and may span lines; input that ends inside it ends the token too.
KivoDomainExtensionToken KivoDomainExtensionScanner::scanQuoted() {
  text_ = "\"";
  int c;
  while ((c = read()) != kEndOfInput) {
    text_ += static_cast<char>(c);
    if (c == '"')
      break;
  }
  return Token::QUOTED;
}

// The comment stops before its line end, which then makes an end-of-line token of its own.
KivoDomainExtensionToken KivoDomainExtensionScanner::scanComment() {
  text_ = "#";
  int c;
  while ((c = read()) != kEndOfInput && c != '\n')
    text_ += static_cast<char>(c);
  giveBack(c);
  return Token::EOL;
}

// After a "%": a word character, word characters, digits and spaces, then "%". Without the
// closing "%" nothing was a variable: everything after the "%" is given back to be scanned anew.
bool KivoDomainExtensionScanner::scanVariable() {
  std::vector<int> seen;
  int c = read();
  if (isWordChar(c)) {
    seen.push_back(c);
    while (isVariableChar(c = read()))
      seen.push_back(c);
    if (c == '%') {
      text_ = "%";
      for (int s : seen)
        text_ += static_cast<char>(s);
      text_ += '%';
      return true;
    }
  }
  giveBack(c);
  for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    giveBack(*it);
  return false;
}
