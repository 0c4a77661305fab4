// Reads lines from a non-blocking descriptor: bytes are gathered in a buffer that starts at
// 1024 bytes and doubles whenever a line does not fit.
#pragma once

#include <string>
#include <vector>

class KivoLineReader {
public:
  enum class Result { Line, WouldBlock, End, Failed };

  explicit KivoLineReader(int descriptor);

  // A whole line without its line feed; at the end of the stream the last unended line, then
  // End. WouldBlock when no whole line has arrived yet.
  Result readLine(std::string &line);
  // Bytes already gathered come first.
  Result readBytes(std::string &bytes, std::size_t most);
  bool hasLine() const;
  int descriptor() const { return descriptor_; }
  // errno of the failed read.
  int error() const { return error_; }

private:
  // Reads what is there into the buffer; false at the end of the stream or on failure.
  Result fill();

  int descriptor_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ended_ = false;
  int error_ = 0;
};
