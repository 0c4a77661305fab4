#include "host/app/person_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <ostream>
#include <streambuf>
#include <unistd.h>

namespace host::app {

// Writes straight to a descriptor, so that nothing waits in a buffer when the process ends.
class PersonStreams::FileBuffer : public std::streambuf {
public:
  explicit FileBuffer(int descriptor) : descriptor_(descriptor) {}
  // The reason of the first write that failed, or 0.
  [[nodiscard]] int error() const { return error_; }
  ~FileBuffer() override {
    if (descriptor_ >= 0)
      ::close(descriptor_);
  }

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof()))
      return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return writeAll(&byte, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char *text, std::streamsize count) override {
    return writeAll(text, static_cast<std::size_t>(count)) ? count : 0;
  }

private:
  bool writeAll(const char *text, std::size_t count) {
    while (count > 0) {
      const ssize_t written = ::write(descriptor_, text, count);
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0) {
        // A write that takes nothing of a text is a device without room.
        if (error_ == 0)
          error_ = written < 0 ? errno : ENOSPC;
        return false;
      }
      text += written;
      count -= static_cast<std::size_t>(written);
    }
    return true;
  }

  int descriptor_;
  int error_ = 0;
};

PersonStreams::PersonStreams()
    : outBuffer_(std::make_unique<FileBuffer>(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3))),
      errBuffer_(std::make_unique<FileBuffer>(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3))),
      out_(std::make_unique<std::ostream>(outBuffer_.get())),
      err_(std::make_unique<std::ostream>(errBuffer_.get())),
      terminal_(::isatty(STDIN_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1),
      errorTerminal_(::isatty(STDERR_FILENO) == 1) {}

PersonStreams::~PersonStreams() = default;

int PersonStreams::outputError() const { return outBuffer_->error(); }

} // namespace host::app
