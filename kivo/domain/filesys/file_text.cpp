#include "kivo/domain/filesys/file_text.h"

#include "kivo/domain/filesys/text_input.h"

std::optional<KivoString> readFileText(const KivoString &fileName) {
  KivoTextInput input;
  if (!input.open(fileName))
    return std::nullopt;
  KivoString text;
  KivoString line;
  for (bool first = true;; first = false) {
    switch (input.readUpTo('\n', line)) {
    case KivoTextInput::Read::Failure:
    case KivoTextInput::Read::TooLong:
      return std::nullopt;
    case KivoTextInput::Read::End:
      return text;
    case KivoTextInput::Read::Piece:
      if (!first)
        text += '\n';
      text += line;
      break;
    }
  }
}
