#include "host/word_interop/libreoffice.h"

#include "support/temp_dir.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace interop {

namespace {

// Runs `argv` without a shell, its output going to `log`; returns the exit status, 127 when the
// program cannot be started.
int run(const std::vector<std::string> &argv, const std::filesystem::path &log) {
  std::vector<char *> args;
  for (const std::string &arg : argv)
    args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0)
    throw std::runtime_error("cannot start " + argv[0]);
  if (child == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR)
      throw std::runtime_error("lost " + argv[0]);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string failure(const std::string &program, int status, const std::filesystem::path &log) {
  if (status == 127)
    return program + " is not installed: run scripts/setup (it installs "
                     "libreoffice-writer-nogui and poppler-utils)";
  return program + " failed with status " + std::to_string(status) + ":\n" +
         kivo_test::readFile(log);
}

} // namespace

std::filesystem::path convertWithLibreOffice(const std::filesystem::path &input,
                                             const std::string &format,
                                             const std::filesystem::path &outDir) {
  // A profile of its own per run: LibreOffice refuses to start beside a running instance that
  // holds the same profile, and a profile left by an earlier run could change its output.
  kivo_test::TempDir profile;
  const std::filesystem::path log = outDir / "soffice.log";
  std::filesystem::create_directories(outDir);
  const int status =
      run({"soffice", "-env:UserInstallation=file://" + profile.path().string(), "--headless",
           "--norestore", "--convert-to", format, "--outdir", outDir.string(), input.string()},
          log);
  const std::filesystem::path output = outDir / input.filename().replace_extension(format);
  if (status != 0 || !std::filesystem::exists(output))
    throw std::runtime_error(failure("soffice", status, log) + "\n(no " + output.string() + ")");
  return output;
}

std::string pdfText(const std::filesystem::path &pdf) {
  std::filesystem::path text = pdf;
  text.replace_extension(".txt");
  const std::filesystem::path log = pdf.parent_path() / "pdftotext.log";
  const int status = run({"pdftotext", "-enc", "UTF-8", pdf.string(), text.string()}, log);
  if (status != 0)
    throw std::runtime_error(failure("pdftotext", status, log));
  return kivo_test::readFile(text);
}

} // namespace interop
