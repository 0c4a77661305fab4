/*
 * Gathers bytes from a descriptor and hands them out as lines or blocks. The first used_ bytes of
 * the buffer are the ones not handed out yet; whatever is taken leaves from the front and the rest
 * moves down, so each search starts at index 0. From fill, Result::Line means only that some bytes
 * came.
 */
#include "kivo/foundation/platform/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

constexpr std::size_t kInitialBufferSize = 1024;

} // namespace

KivoLineReader::KivoLineReader(int descriptor)
    : descriptor_(descriptor), buffer_(kInitialBufferSize) {}

bool KivoLineReader::hasLine() const {
  return std::find(buffer_.begin(), buffer_.begin() + static_cast<long>(used_), '\n') !=
         buffer_.begin() + static_cast<long>(used_);
}

KivoLineReader::Result KivoLineReader::fill() {
  if (ended_)
    return Result::End;
  // With no room left, read would be asked for 0 bytes, and its answer of 0 would pass for the end
  // of the stream.
  if (used_ == buffer_.size())
    buffer_.resize(buffer_.size() * 2);
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer_.data() + used_, buffer_.size() - used_);
    if (count > 0) {
      used_ += static_cast<std::size_t>(count);
      return Result::Line;
    }
    if (count == 0) {
      ended_ = true;
      return Result::End;
    }
    // A signal broke off the read before any bytes came, so it is simply tried again.
    if (errno == EINTR)
      continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK)
      return Result::WouldBlock;
    error_ = errno;
    return Result::Failed;
  }
}

KivoLineReader::Result KivoLineReader::readLine(std::string &line) {
  while (!hasLine()) {
    Result filled = fill();
    if (filled == Result::End && used_ > 0)
      break;
    if (filled != Result::Line)
      return filled;
  }
  auto end = std::find(buffer_.begin(), buffer_.begin() + static_cast<long>(used_), '\n');
  const std::size_t length = static_cast<std::size_t>(end - buffer_.begin());
  line.assign(buffer_.data(), length);
  // The line feed goes with its line: "ab\ncd" has length 2, 3 bytes are taken and "cd" stays. For
  // an unended "cd" at the end of the stream, min keeps the count at 2.
  const std::size_t taken = std::min(used_, length + 1);
  std::copy(buffer_.begin() + static_cast<long>(taken), buffer_.begin() + static_cast<long>(used_),
            buffer_.begin());
  used_ -= taken;
  return Result::Line;
}

KivoLineReader::Result KivoLineReader::readBytes(std::string &bytes, std::size_t most) {
  if (used_ == 0) {
    Result filled = fill();
    if (filled != Result::Line)
      return filled;
  }
  const std::size_t taken = std::min(used_, most);
  bytes.assign(buffer_.data(), taken);
  std::copy(buffer_.begin() + static_cast<long>(taken), buffer_.begin() + static_cast<long>(used_),
            buffer_.begin());
  used_ -= taken;
  return Result::Line;
}
