/*
 * Parses an environment variable as a decimal byte count and uses it only to tighten the engine's
 * memory limit.
 */
#include "host/app/document_memory.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace host::app {

void lowerDocumentMemoryFromEnvironment(host::word::automation::WordEngine &engine) {
  const char *text = std::getenv("KIVO_DOCUMENT_MEMORY");
  if (text == nullptr)
    return;
  std::uint64_t bytes = 0;
  const char *end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, bytes);
  // The whole text must be digits: "64k" stops at the k, and an empty value is an error.
  if (error != std::errc() || stop != end || bytes >= engine.documentLimits.maxMemory)
    return;
  engine.documentLimits.maxMemory = bytes;
}

} // namespace host::app
