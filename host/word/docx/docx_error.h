// The error every .docx read or write failure raises: its text names the file and what is wrong,
// so the object model can pass it on unchanged as the description of the COM error.
#pragma once

#include <stdexcept>
#include <string>

namespace host::word::docx {

class DocxError : public std::runtime_error {
public:
  DocxError(const std::string &file, const std::string &problem)
      : std::runtime_error(file + ": " + problem), file_(file), problem_(problem) {}

  const std::string &file() const { return file_; }
  const std::string &problem() const { return problem_; }

private:
  std::string file_;
  std::string problem_;
};

// A save refused because the reader would refuse the document it would write: too large to be
// opened again.
class DocxTooLargeError : public DocxError {
public:
  using DocxError::DocxError;
};

} // namespace host::word::docx
