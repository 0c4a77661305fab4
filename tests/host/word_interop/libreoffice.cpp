#include "host/word_interop/libreoffice.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <cerrno>
#include <cstdio>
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

// Making a profile is a good part of a LibreOffice start-up, and a slow one on a busy machine:
// the first conversion of a test program keeps its profile here, and every later one, in any
// process of the program, starts from a copy of it. A copy, because two running instances never
// share a profile.
std::filesystem::path keptProfile() {
  return std::filesystem::path(KIVO_BINARY_DIR) / "tests" / "libreoffice-profiles" /
         program_invocation_short_name;
}

void startFromKeptProfile(const std::filesystem::path &profile) {
  std::error_code error;
  if (std::filesystem::is_directory(keptProfile(), error))
    std::filesystem::copy(keptProfile(), profile, std::filesystem::copy_options::recursive, error);
}

// Kept whole or not at all: copied beside its place, then renamed into it, which fails when
// another process kept its own meanwhile.
void keepProfile(const std::filesystem::path &profile) {
  const std::filesystem::path kept = keptProfile();
  std::error_code error;
  if (std::filesystem::exists(kept, error))
    return;
  std::filesystem::create_directories(kept.parent_path(), error);
  const std::filesystem::path copy = kept.string() + ".new" + std::to_string(::getpid());
  std::filesystem::copy(profile, copy, std::filesystem::copy_options::recursive, error);
  if (error || ::rename(copy.c_str(), kept.c_str()) != 0)
    std::filesystem::remove_all(copy, error);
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
  startFromKeptProfile(profile.path());
  const std::filesystem::path log = outDir / "soffice.log";
  std::filesystem::create_directories(outDir);
  const int status =
      run({"soffice", "-env:UserInstallation=file://" + profile.path().string(), "--headless",
           "--norestore", "--convert-to", format, "--outdir", outDir.string(), input.string()},
          log);
  const std::filesystem::path output = outDir / input.filename().replace_extension(format);
  if (status != 0 || !std::filesystem::exists(output))
    throw std::runtime_error(failure("soffice", status, log) + "\n(no " + output.string() + ")");
  keepProfile(profile.path());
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
