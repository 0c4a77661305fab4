/*
 * Wraps the C heap, raising size 0 to 1 so that null means failure, never an empty block.
 */
#include "host/com/task_memory.h"

#include <cstdlib>

namespace host::com {

void *CoTaskMemAlloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void *CoTaskMemRealloc(void *block, std::size_t size) {
  return std::realloc(block, size == 0 ? 1 : size);
}

void CoTaskMemFree(void *block) { std::free(block); }

} // namespace host::com
