/*
 * Registers with the package writer a hook that blocks on a pipe the first time it is called and
 * returns at once after that.
 */
#include "host/app/write_hold.h"

#include "host/word/docx/zip_writer.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace host::app {

void holdWriteFromEnvironment() {
  const char *pipe = std::getenv("KIVO_WRITE_HOLD");
  if (pipe == nullptr || *pipe == '\0')
    return;
  // Shared, so copies of the hook use one flag.
  auto held = std::make_shared<std::atomic<bool>>(false);
  host::word::docx::holdWrittenPackages(
      [pipe = std::string(pipe), held](const std::filesystem::path &) {
        if (held->exchange(true))
          return;
        std::ifstream hold(pipe);
        std::string line;
        std::getline(hold, line);
      });
}

} // namespace host::app
