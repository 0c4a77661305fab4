// KivoTextInput: a file read as text, piece by piece up to a delimiter byte. A carriage return
// before a line feed is dropped, so files written on Windows read as they would there.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>

class KivoTextInput {
public:
  enum class Read {
    Piece,   // a piece was read (possibly empty, when a delimiter came at once)
    End,     // the end of the file came before any byte or delimiter
    Failure, // the file could not be read
    TooLong, // more bytes came before the delimiter than the read allows
  };

  KivoTextInput() = default;
  ~KivoTextInput();
  KivoTextInput(const KivoTextInput &) = delete;
  KivoTextInput &operator=(const KivoTextInput &) = delete;

  // Closes what was open first; false when the file cannot be opened.
  [[nodiscard]] bool open(const KivoString &fileName);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  // True once a read has met the end of the file.
  bool atEnd() const { return atEnd_; }

  // Reads into `piece` up to the delimiter, which is consumed and not stored; at most `most`
  // bytes, the read stopping as soon as there would be more.
  [[nodiscard]] Read readUpTo(char delimiter, KivoString &piece,
                              std::size_t most = static_cast<std::size_t>(INT_MAX));

  // At the start of the file: steps over a UTF-8 byte-order mark, which editors write before
  // the first line; true when there was one.
  [[nodiscard]] bool skipByteOrderMark();

  // The byte offset of the next read, and a return to such an offset.
  long position() const;
  [[nodiscard]] bool seek(long offset);

private:
  std::FILE *file_ = nullptr;
  bool atEnd_ = false;
  std::string buffer_;
};
