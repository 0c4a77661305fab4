/*
 * Turns the scanner's tokens into calls on the actions by recursive descent, with at most one
 * token read ahead. The outer loop picks a block by its first token; the block reads its header
 * and then its lines, handing names and texts to the actions as they come. Actions run while the
 * parse goes on, so blocks finished before a syntax error have already been delivered. An error is
 * reported once, and its false return travels up through the callers and ends the parse.
 */
#include "kivo/domain/ext/domain_extension_parser.h"

#include <ostream>

namespace {

using Token = KivoDomainExtensionToken;

// The grammar needs one token of lookahead and its lists never nest beyond a source block
// inside an existing-class block, so plain loops replace a parse stack. A token is read only
// when a decision needs it, so each action still sees the text of the token read last.
class Parser {
public:
  Parser(KivoDomainExtensionScanner &scanner, KivoDomainExtensionActions &actions,
         std::ostream &errors)
      : scanner_(scanner), actions_(actions), errors_(errors) {}

  // Input may end only here, between blocks; an END token inside a block fits no rule there and
  // becomes a syntax error. An empty file is accepted without calling an action.
  bool parseFile() {
    for (;;) {
      switch (peek()) {
      case Token::END:
        return true;
      case Token::EOL:
        take();
        break;
      case Token::CLASS:
        take();
        if (!classBlock())
          return false;
        break;
      case Token::EXISTING_CLASS:
        take();
        if (!existingClassBlock())
          return false;
        break;
      default:
        return syntaxError();
      }
    }
  }

private:
  Token peek() {
    if (!hasLookahead_) {
      lookahead_ = scanner_.nextToken();
      hasLookahead_ = true;
    }
    return lookahead_;
  }
  // Marks the token as used without touching the scanner, so text() still returns its text until
  // the next peek(). An action that needs the text must run before that.
  void take() { hasLookahead_ = false; }
  bool expect(Token token) {
    if (peek() != token)
      return syntaxError();
    take();
    return true;
  }
  const KivoString &text() const { return scanner_.tokenText(); }

  using TextAction = void (KivoDomainExtensionActions::*)(const KivoString &);
  // Reads the token and hands its text to the action.
  bool expect(Token token, TextAction action) {
    if (!expect(token))
      return false;
    (actions_.*action)(text());
    return true;
  }

  bool syntaxError() {
    const int line = scanner_.lineNumber();
    errors_ << "syntax error Line number : " << line << '\n' << std::flush;
    actions_.reportDomainExtensionError("syntax error", line);
    return false;
  }

  // One or more lines, then the end token.
  bool linesUntil(Token end, bool (Parser::*line)()) {
    // A line is parsed before the end token is looked for, so a block with nothing between its
    // header and its end token is a syntax error, while one blank line there is enough.
    do {
      if (!(this->*line)())
        return false;
    } while (peek() != end);
    take();
    return true;
  }

  bool classBlock() {
    if (!expect(Token::NAME, &KivoDomainExtensionActions::make_subclass))
      return false;
    // Nothing has been peeked since make_subclass, so the same name is handed over again. For
    // "CLASS A B.C" both calls get "A", and add_class_name then gets "B.C".
    actions_.add_subclass_name(text());
    if (!expect(Token::NAME, &KivoDomainExtensionActions::add_class_name) || !expect(Token::EOL))
      return false;
    if (!linesUntil(Token::END_CLASS, &Parser::classLine))
      return false;
    // Runs before the line end after END_CLASS is checked: input that stops right at END_CLASS
    // finishes the subclass and then gives a syntax error.
    actions_.finish_subclass();
    return expect(Token::EOL);
  }

  bool classLine() {
    switch (peek()) {
    case Token::CRITERIA:
      take();
      return expect(Token::QUOTED, &KivoDomainExtensionActions::add_criteria) && expect(Token::EOL);
    case Token::CONSTRUCTOR:
      take();
      return expect(Token::NAME, &KivoDomainExtensionActions::add_script_name) &&
             variableList(&KivoDomainExtensionActions::add_script_arg) && expect(Token::EOL);
    case Token::REMOVE:
      take();
      if (!expect(Token::ATTRIBUTE))
        return false;
      if (peek() == Token::VAR) {
        take();
        actions_.add_remove_attr(text());
      } else if (peek() == Token::NAME) {
        take();
        actions_.add_remove_reln(text());
      } else {
        return syntaxError();
      }
      return expect(Token::EOL);
    case Token::EOL:
      take();
      return true;
    default:
      return syntaxError();
    }
  }

  // One or more variables, each handed to the action as it is read.
  bool variableList(TextAction action) {
    if (!expect(Token::VAR, action))
      return false;
    // The token that ends the list stays as lookahead, for the caller's check of the line end.
    while (peek() == Token::VAR) {
      take();
      (actions_.*action)(text());
    }
    return true;
  }

  bool existingClassBlock() {
    if (!expect(Token::NAME, &KivoDomainExtensionActions::begin_existing_class))
      return false;
    actions_.set_existing_class_name(text());
    if (!expect(Token::EOL))
      return false;
    if (!linesUntil(Token::END_CLASS, &Parser::extensionLine))
      return false;
    actions_.apply_existing_class();
    return expect(Token::EOL);
  }

  bool extensionLine() {
    switch (peek()) {
    case Token::UNARY_RELATIONSHIP:
      take();
      actions_.begin_unary_reln();
      return relationshipLine();
    case Token::NARY_RELATIONSHIP:
      take();
      actions_.begin_nary_reln();
      return relationshipLine();
    case Token::ATTRIBUTE:
      take();
      return scriptAttributeLine();
    case Token::SOURCE:
      take();
      return sourceBlock();
    case Token::EOL:
      take();
      return true;
    default:
      return syntaxError();
    }
  }

  bool relationshipLine() {
    using A = KivoDomainExtensionActions;
    if (!expect(Token::NAME, &A::enter_reln_name) || !expect(Token::NAME, &A::enter_reln_target) ||
        !expect(Token::VAR, &A::enter_reln_variable) ||
        !expect(Token::QUOTED, &A::enter_reln_text) || !expect(Token::EOL))
      return false;
    // Comes after the line end is accepted, so a line with extra tokens adds no relationship.
    actions_.add_reln();
    return true;
  }

  bool scriptAttributeLine() {
    using A = KivoDomainExtensionActions;
    actions_.begin_script_attr();
    if (!expect(Token::NAME, &A::enter_attr_name) || !expect(Token::NAME, &A::enter_attr_command) ||
        !variableList(&KivoDomainExtensionActions::add_attr_arg) || !expect(Token::EOL))
      return false;
    actions_.add_script_attr();
    return true;
  }

  bool sourceBlock() {
    actions_.begin_source();
    if (!expect(Token::VAR, &KivoDomainExtensionActions::enter_source_variable) ||
        !expect(Token::EOL))
      return false;
    if (!linesUntil(Token::END_SOURCE, &Parser::keywordLine))
      return false;
    if (!expect(Token::EOL))
      return false;
    actions_.add_source();
    return true;
  }

  bool keywordLine() {
    switch (peek()) {
    case Token::ATTRIBUTE:
      take();
      actions_.begin_keyword();
      if (!expect(Token::NAME, &KivoDomainExtensionActions::enter_keyword_name) ||
          !expect(Token::QUOTED, &KivoDomainExtensionActions::enter_keyword_text))
        return false;
      // Whether a terminator follows is known only from the next token, whose text the action
      // then sees whatever it is.
      if (peek() == Token::QUOTED)
        take();
      // Without a terminator the line end has been peeked but not taken, so the action gets "\n"
      // for a plain line end. A terminator arrives with its quotes.
      actions_.enter_keyword_end(text());
      if (!expect(Token::EOL))
        return false;
      actions_.add_keyword();
      return true;
    case Token::EOL:
      take();
      return true;
    default:
      return syntaxError();
    }
  }

  KivoDomainExtensionScanner &scanner_;
  KivoDomainExtensionActions &actions_;
  std::ostream &errors_;
  Token lookahead_ = Token::END;
  bool hasLookahead_ = false;
};

} // namespace

bool parseDomainExtension(KivoDomainExtensionScanner &scanner, KivoDomainExtensionActions &actions,
                          std::ostream &errors) {
  return Parser(scanner, actions, errors).parseFile();
}
