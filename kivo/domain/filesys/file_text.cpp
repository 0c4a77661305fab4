/*
 * Gathers the lines of a file into one string while keeping its length within a limit. The size
 * the system reports is tested first, and the length is counted again as lines arrive. Only an
 * excess of length sets a failed status; a file that cannot be opened or read gives nothing with
 * the status still OK, which the caller must tell apart.
 */
#include "kivo/domain/filesys/file_text.h"

#include "kivo/domain/filesys/filesys_status_codes.h"
#include "kivo/domain/filesys/text_input.h"
#include "kivo/foundation/platform/folder_stream.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::optional<KivoString> tooLong(KivoStatus &status, const KivoString &fileName,
                                  std::size_t most) {
  status = KivoStatus(kFileSysErrorCode,
                      KivoString("the file " + fileName.str() + " is longer than " +
                                 std::to_string(most) + " bytes; its text is not read"));
  return std::nullopt;
}

} // namespace

std::optional<KivoString> readFileText(KivoStatus &status, const KivoString &fileName,
                                       std::size_t most) {
  status = okStatus();
  // A regular file says its size at once; a pipe or a device is measured as it is read.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(platformPath(fileName.str()), error);
  if (!error && size > most)
    return tooLong(status, fileName, most);
  KivoTextInput input;
  if (!input.open(fileName))
    return std::nullopt;
  KivoString text;
  KivoString line;
  for (bool first = true;; first = false) {
    // Counts the line feed due before this line: with a limit of 10 and "abcd" gathered, used is 5
    // and the next line may take 5 more.
    const std::size_t used = static_cast<std::size_t>(text.length()) + (first ? 0 : 1);
    if (used > most)
      return tooLong(status, fileName, most);
    switch (input.readUpTo('\n', line, most - used)) {
    case KivoTextInput::Read::Failure:
      return std::nullopt;
    case KivoTextInput::Read::TooLong:
      return tooLong(status, fileName, most);
    case KivoTextInput::Read::End:
      // An end at the first read returns an empty string, which is still a value and not the
      // nothing of a failure.
      return text;
    case KivoTextInput::Read::Piece:
      if (!first)
        text += '\n';
      text += line;
      break;
    }
  }
}
