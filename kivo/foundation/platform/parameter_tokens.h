// The tokenizer of parameter strings ("File(Path='c:\\x.bmp')|Format(Width='100')"): blanks,
// names, punctuation and values, with the quoted values' escapes decoded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class KivoParameterTokenKind { Blank = 1, Name = 2, Punctuation = 3, Value = 4 };

struct KivoParameterToken {
  KivoParameterTokenKind kind;
  std::string text;
};

// Throws KivoPropertyBagError::BadText for an unterminated quoted value or a character that
// belongs to no token. A name or digit run that reaches the end of the text, and blanks at the
// end, end the tokens without being added.
std::vector<KivoParameterToken> tokenizeParameterString(std::string_view text);
