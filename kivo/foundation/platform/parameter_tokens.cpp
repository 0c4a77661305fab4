#include "kivo/foundation/platform/parameter_tokens.h"

#include "kivo/foundation/platform/property_bag.h"

namespace {

constexpr std::string_view blanks = " \t\n\r";
constexpr std::string_view punctuation = "()|=,";
constexpr std::string_view letters = "_qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
constexpr std::string_view digits = "0123456789";

bool isIn(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }
bool isDigit(char c) { return isIn(digits, c); }
bool isNameCharacter(char c) { return isIn(letters, c) || isDigit(c); }

// Reads the tokens one pass at a time; each pass tries every kind once, in a fixed order.
class Tokenizer {
public:
  explicit Tokenizer(std::string_view text) : text(text) {}

  std::vector<KivoParameterToken> run() {
    while (at < text.size()) {
      const std::size_t passStart = at;
      if (!blank() || !name() || !punctuationMark() || !digitRun())
        break;
      quotedValue();
      // A character no token starts with would otherwise be met on every pass.
      if (at == passStart)
        throw static_cast<int>(KivoPropertyBagError::BadText);
    }
    return std::move(tokens);
  }

private:
  bool atEnd() const { return at >= text.size(); }

  // Each step answers false when the tokens end with it.
  bool blank() {
    if (atEnd() || !isIn(blanks, text[at]))
      return true;
    while (!atEnd() && isIn(blanks, text[at]))
      ++at;
    if (atEnd())
      return false;
    tokens.push_back({KivoParameterTokenKind::Blank, " "});
    return true;
  }

  bool name() { return tokenRun(letters, isNameCharacter, KivoParameterTokenKind::Name); }

  bool digitRun() { return tokenRun(digits, isDigit, KivoParameterTokenKind::Value); }

  // A run that starts with a character of `first` and goes on while `more` holds; one that
  // reaches the end of the text ends the tokens without being added.
  bool tokenRun(std::string_view first, bool (*more)(char), KivoParameterTokenKind kind) {
    if (atEnd() || !isIn(first, text[at]))
      return !atEnd();
    const std::size_t start = at;
    while (!atEnd() && more(text[at]))
      ++at;
    if (atEnd())
      return false;
    tokens.push_back({kind, std::string(text.substr(start, at - start))});
    return true;
  }

  bool punctuationMark() {
    if (atEnd())
      return false;
    if (isIn(punctuation, text[at]))
      tokens.push_back({KivoParameterTokenKind::Punctuation, std::string(1, text[at++])});
    return !atEnd();
  }

  void quotedValue() {
    if (atEnd() || text[at] != '\'')
      return;
    std::string value;
    for (++at; !atEnd() && text[at] != '\''; ++at) {
      if (text[at] == '\\' && ++at == text.size())
        break;
      value += text[at];
    }
    if (atEnd())
      throw static_cast<int>(KivoPropertyBagError::BadText);
    ++at;
    tokens.push_back({KivoParameterTokenKind::Value, std::move(value)});
  }

  std::string_view text;
  std::size_t at = 0;
  std::vector<KivoParameterToken> tokens;
};

} // namespace

std::vector<KivoParameterToken> tokenizeParameterString(std::string_view text) {
  return Tokenizer(text).run();
}
