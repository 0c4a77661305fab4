/*
 * Reads a file in binary mode byte by byte, cutting it into pieces at a delimiter and folding each
 * CR LF pair into one LF. The reads share one buffer, while the caller gets a copy. The end flag
 * rises when a read runs out of bytes, and closing or seeking lowers it.
 */
#include "kivo/domain/filesys/text_input.h"

#include "kivo/foundation/platform/folder_stream.h"

#include <string>

KivoTextInput::~KivoTextInput() { close(); }

bool KivoTextInput::open(const KivoString &fileName) {
  close();
  file_ = std::fopen(platformPath(fileName).c_str(), "rb");
  return file_ != nullptr;
}

void KivoTextInput::close() {
  if (file_)
    std::fclose(file_);
  file_ = nullptr;
  atEnd_ = false;
}

KivoTextInput::Read KivoTextInput::readUpTo(char delimiter, KivoString &piece, std::size_t most) {
  piece.clear();
  if (!file_)
    return Read::Failure;
  // Pieces are kept (a file's records stay alive for a whole generation): each is copied out of
  // the reused buffer at its own size, without the room the buffer grew.
  std::string &text = buffer_;
  text.clear();
  bool tookAny = false;
  for (;;) {
    int byte = getc_unlocked(file_);
    if (byte == EOF)
      break;
    tookAny = true;
    // Folding comes before the delimiter test, so a '\n' delimiter also matches CR LF; a lone CR
    // stays in the text.
    if (byte == '\r') {
      const int following = getc_unlocked(file_);
      if (following == '\n')
        byte = '\n';
      else if (following != EOF)
        std::ungetc(following, file_);
    }
    if (static_cast<char>(byte) == delimiter) {
      piece = KivoString(std::string_view(text));
      return Read::Piece;
    }
    // Texts measure their length in an int.
    if (text.size() >= static_cast<std::size_t>(INT_MAX))
      return Read::Failure;
    // With most = 3, "abc" plus delimiter is a Piece, while "abcd" is TooLong with its 'd' already
    // consumed.
    if (text.size() >= most)
      return Read::TooLong;
    text += static_cast<char>(byte);
  }
  if (std::ferror(file_))
    return Read::Failure;
  // A last piece without delimiter still returns Piece; the next read returns End.
  atEnd_ = true;
  if (!tookAny)
    return Read::End;
  piece = KivoString(std::string_view(text));
  return Read::Piece;
}

bool KivoTextInput::skipByteOrderMark() {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  if (!file_)
    return false;
  for (const unsigned char expected : kMark) {
    if (getc_unlocked(file_) != expected) {
      (void)seek(0);
      return false;
    }
  }
  return true;
}

long KivoTextInput::position() const { return file_ ? std::ftell(file_) : -1; }

bool KivoTextInput::seek(long offset) {
  if (!file_ || std::fseek(file_, offset, SEEK_SET) != 0)
    return false;
  atEnd_ = false;
  return true;
}
