/*
 * Copies through the filesystem library, with both paths passed through platformPath first, and
 * reports a failure as the error_code's number instead of an exception.
 */
#include "kivo/foundation/platform/file_copy.h"

#include "kivo/foundation/platform/folder_stream.h"

#include <filesystem>
#include <system_error>

int copyFileReplacing(const KivoString &from, const KivoString &to) {
  std::error_code error;
  std::filesystem::copy_file(platformPath(from), platformPath(to),
                             std::filesystem::copy_options::overwrite_existing, error);
  return error.value();
}
