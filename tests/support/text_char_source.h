// A character source over a text in memory for the extension-file scanner, which counts how
// far it was read.
#pragma once

#include "kivo/domain/ext/domain_extension_scanner.h"

#include <string>

namespace kivo_test {

struct TextSource {
  std::string text;
  std::size_t read = 0;

  KivoDomainExtensionScanner::CharSource source() {
    return [this] {
      if (read == text.size())
        return KivoDomainExtensionScanner::kEndOfInput;
      return static_cast<int>(static_cast<unsigned char>(text[read++]));
    };
  }
};

} // namespace kivo_test
