/*
 * Copies a text into a fresh block counted once.
 */
#include "kivo/word/services/marker_shared_text.h"

#include <cstring>
#include <new>

KivoMarkerSharedText::KivoMarkerSharedText(std::string_view text) {
  // The extra byte is for the terminator, since a string_view need not end in zero.
  void *memory = ::operator new(sizeof(Block) + text.size() + 1);
  Block *made = new (memory) Block{{1}, static_cast<std::uint32_t>(text.size())};
  char *bytes = reinterpret_cast<char *>(made + 1);
  std::memcpy(bytes, text.data(), text.size());
  bytes[text.size()] = '\0';
  block_ = KivoSharedBlock<Block>(made);
}
