// Writes a report whose REPEAT has N objects (the files of a folder), through the generator's
// entry on the hosted word engine, as a new report and in place, and times the whole run. Writing N
// regions must cost about N times one: no step may re-read all comments or walk the whole document
// per object. Without arguments it times N = 250, 1000 and 4000 and prints the cost per region;
// with N, that size.
#include "bench/bench_paths.h"
#include "host/win32/string_resources.h"
#include "host/word/automation/running_word.h"
#include "host/word/capi/command_dispatch.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation/document_generator.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" __attribute__((visibility("default"))) short
wdCommandDispatch(short command, short options, short count,
                  host::word::capi::WordCommandOperand *arguments,
                  host::word::capi::WordCommandOperand *result) {
  return host::word::capi::dispatchToRunningWord(command, options, count, arguments, result);
}

namespace {

constexpr const char *kFiles = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kMaster = "M:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
constexpr const char *kName = "F:Files:FileSys:File::SimpleName:SAAA:";
constexpr const char *kText = "F:Files:FileSys:File::Text:SAAA:";

void typeMarker(const char *keyword, const std::string &text) {
  writeUserInitials(keyword);
  insertCommentAtSelection(text);
}

// Seconds for one report of n files: "Files:" then per file a paragraph with two values; mode 1
// writes a new report, mode 0 the template again in place.
double secondsFor(long n, int mode) {
  char pattern[] = "/tmp/kivo-bench-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  std::filesystem::create_directories(folder / "data");
  for (long i = 0; i < n; ++i)
    std::ofstream(folder / "data" / ("f" + std::to_string(100000 + i) + ".txt")) << "value " << i;
  addNewDocument();
  insertTextAtSelection("Files:\r", 0);
  typeMarker("OPEN", "C:Dir:FileSys:Directory:Filename=^S" +
                         std::string(escapeNonAlphanumeric((folder / "data").c_str()).getText()));
  typeMarker("MASTER", kMaster);
  typeMarker("REPEAT", kFiles);
  insertTextAtSelection("File ", 0);
  typeMarker("DISPLAY", kName);
  insertTextAtSelection("name", 0);
  typeMarker("ENDDISP", kName);
  insertTextAtSelection(" holds ", 0);
  typeMarker("DISPLAY", kText);
  insertTextAtSelection("text", 0);
  typeMarker("ENDDISP", kText);
  insertTextAtSelection(".\r", 0);
  typeMarker("ENDREP", kFiles);
  typeMarker("ENDMAST", kMaster);
  insertTextAtSelection("The end.", 0);
  (void)saveActiveDocumentAs((folder / "Bench.docx").string(), 0);
  registerActiveDocument();

  KivoStatus status;
  const auto start = std::chrono::steady_clock::now();
  {
    KivoDocumentGenerator generator(currentGenDoc(status), 0, 0, 0, 0);
    (void)generator.generate(mode, "", 0, 0, 0);
    if (generator.hasFailed() || generator.getMarkerList().getCount() < n) {
      std::fprintf(stderr, "the run failed\n");
      std::exit(1);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The template and the report (and a previous copy) go, so the next run names its own.
  while (getWindowCount() > 0)
    closeActiveDocument(0);
  std::filesystem::remove_all(folder);
  return seconds;
}

} // namespace

int main(int argc, char **argv) {
  // The settings and the user's folders of a fresh home, as the tests have them.
  char pattern[] = "/tmp/kivo-bench-home-XXXXXX";
  const std::filesystem::path home = mkdtemp(pattern);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("KIVO_REGISTRY", (home / "config/kivo/registry.ini").c_str(), 1);
  setenv("KIVO_WINDIR", (home / "config/kivo").c_str(), 1);
  host::word::automation::RunningWord word;
  if (connectToWord() != 1) {
    std::fprintf(stderr, "the engine is not running\n");
    return 1;
  }
  std::string error;
  const auto resources = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  host::win32::SetResourceHandle(resources);
  KivoStatus status;
  registerFileSysDomain(status);
  // The generator's diagnostics are not what is measured.
  std::fflush(stdout);
  const int quiet = open("/dev/null", O_WRONLY);
  const int kept = dup(1);
  dup2(quiet, 1);
  std::vector<long> sizes = {250, 1000, 4000};
  if (argc > 1)
    sizes = {std::atol(argv[1])};
  std::vector<double> seconds[2];
  for (int mode : {1, 0})
    for (long n : sizes)
      seconds[mode].push_back(secondsFor(n, mode));
  dup2(kept, 1);
  for (int mode : {1, 0}) {
    std::printf("%s\n", mode == 1 ? "new report" : "in place");
    for (std::size_t i = 0; i < sizes.size(); ++i)
      std::printf("  N=%6ld  %8.3f s  %8.1f us per region\n", sizes[i], seconds[mode][i],
                  seconds[mode][i] * 1e6 / static_cast<double>(sizes[i]));
    if (sizes.size() > 1)
      std::printf("  ratio %ldx N: %.2fx time\n", sizes.back() / sizes.front(),
                  seconds[mode].back() / seconds[mode].front());
  }
  std::filesystem::remove_all(home);
  return 0;
}
