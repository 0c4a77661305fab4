// The person's own streams: copies of standard output and standard error taken before the
// add-in loads, because its start-up sends the process's streams into the log file. Results,
// errors, questions and progress meant for the person are written here.
#pragma once

#include <iosfwd>
#include <memory>

namespace host::app {

class PersonStreams {
public:
  // Takes the copies; call before anything redirects the streams.
  PersonStreams();
  ~PersonStreams();
  PersonStreams(const PersonStreams &) = delete;
  PersonStreams &operator=(const PersonStreams &) = delete;

  std::ostream &out() { return *out_; }
  std::ostream &err() { return *err_; }
  // True when standard input and the original standard error are a terminal: a person is
  // there to answer.
  [[nodiscard]] bool terminal() const { return terminal_; }
  [[nodiscard]] bool errorIsTerminal() const { return errorTerminal_; }
  // The system's reason for the first write to the person's standard output that failed (a
  // full device, a closed pipe), or 0: a command's result that did not arrive is no success.
  [[nodiscard]] int outputError() const;

private:
  class FileBuffer;
  std::unique_ptr<FileBuffer> outBuffer_, errBuffer_;
  std::unique_ptr<std::ostream> out_, err_;
  bool terminal_ = false;
  bool errorTerminal_ = false;
};

} // namespace host::app
