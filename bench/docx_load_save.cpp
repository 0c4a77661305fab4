// Loads and saves a generated 10 MB .docx (100,000 paragraphs with comments and a table), each
// way in a process of its own, paired round by round: the engine's road alone, the whole host
// program (`kivo open DOC --save-as COPY`, as a person runs it), and the bare floor, a program of
// libzip and pugixml alone that inflates, parses, writes back and deflates the same parts
// (`bare_load_save`). Prints the medians of processor time, wall time and peak memory with the
// load average the runs met, each over the floor's, and the engine's steps. `--rounds R` (5).
#include "bench/bench_paths.h"
#include "bench/generate_report/fresh_user.h"
#include "bench/paired/paired_figures.h"
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/docx/package.h"
#include "host/word/docx/strict_format.h"
#include "host/word/docx/zip_archive.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace host::word::docx;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using kivo_bench::cell;
using kivo_bench::Figure;
using kivo_bench::ratio;

constexpr int kParagraphs = 100'000;
constexpr int kCommentEvery = 10;
constexpr int kTableRows = 200;

std::string header(const char *root) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<") + root +
         " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
}

std::vector<ZipEntry> generate() {
  std::string document = header("w:document") + "<w:body>";
  std::string comments = header("w:comments");
  int comment = 0;
  for (int i = 0; i < kParagraphs; ++i) {
    document += "<w:p>";
    const bool commented = i % kCommentEvery == 0;
    const std::string id = std::to_string(comment);
    if (commented)
      document += "<w:commentRangeStart w:id=\"" + id + "\"/>";
    document += "<w:r><w:t xml:space=\"preserve\">Paragraph " + std::to_string(i) +
                " of the report</w:t></w:r>";
    // Every fourth paragraph ends in bold, so that runs of two formats alternate.
    if (i % 4 == 0)
      document += "<w:r><w:rPr><w:b/></w:rPr><w:t>.</w:t></w:r>";
    if (commented) {
      document += "<w:commentRangeEnd w:id=\"" + id + "\"/><w:r><w:commentReference w:id=\"" + id +
                  "\"/></w:r>";
      comments += "<w:comment w:id=\"" + id +
                  "\" w:author=\"Bench\" w:initials=\"DISPLAY\"><w:p><w:r><w:t>FIELD." + id +
                  "</w:t></w:r></w:p></w:comment>";
      ++comment;
    }
    document += "</w:p>";
  }
  document += "<w:tbl><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/></w:tblBorders>"
              "</w:tblPr>";
  for (int row = 0; row < kTableRows; ++row)
    document += "<w:tr><w:tc><w:p><w:r><w:t>Cell " + std::to_string(row) +
                "</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr>";
  document += "</w:tbl><w:p/></w:body></w:document>";
  comments += "</w:comments>";

  const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  return {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
       "Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
       "PartName=\"/word/document.xml\" ContentType=\"" +
           wml +
           "document.main+xml\"/><Override "
           "PartName=\"/word/comments.xml\" ContentType=\"" +
           wml + "comments+xml\"/></Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           std::string(reltype::kOfficeDocument) +
           "\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
       "Id=\"rId1\" Type=\"" +
           std::string(reltype::kComments) + "\" Target=\"comments.xml\"/></Relationships>"},
      {"word/document.xml", document},
      {"word/comments.xml", comments},
  };
}

double seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The engine's road, in its three steps, as opening and saving a .docx takes it; the child's
// side, printing the seconds of each step.
int loadAndSave(const fs::path &path, const fs::path &target) {
  const auto start = Clock::now();
  Package package = Package::open(path);
  convertStrictParts(package);
  const DocxContent content = readDocxContent(package);
  const auto read = Clock::now();
  const auto document = documentFrom(content);
  const auto inserted = Clock::now();
  saveDocx(*document, package, target);
  std::printf("%.6f %.6f %.6f\n", std::chrono::duration<double>(read - start).count(),
              std::chrono::duration<double>(inserted - read).count(), seconds(inserted));
  return 0;
}

// A side of the comparison: its runs and the step times its child printed.
struct Side {
  const char *name;
  std::vector<std::string> command;
  Figure figure;
  std::vector<std::vector<double>> steps; // per run, the seconds the child printed
};

void runSide(Side &side, const fs::path &folder) {
  fs::remove(folder / "saved.docx");
  const kivo_bench::ChildRun run = kivo_bench::runChild(side.command, folder / "run.out");
  if (!run.ok || !fs::exists(folder / "saved.docx")) {
    std::printf("%s failed (%.1f s, %.1f MiB)\n", side.name, run.seconds, run.peakMiB);
    return;
  }
  side.figure.add(run);
  std::istringstream printed(run.out);
  std::vector<double> steps;
  for (double step = 0; printed >> step;)
    steps.push_back(step);
  side.steps.push_back(steps);
}

std::optional<double> medianStep(const Side &side, std::size_t step) {
  std::vector<double> values;
  for (const std::vector<double> &steps : side.steps)
    if (step < steps.size())
      values.push_back(steps[step]);
  return kivo_bench::median(values);
}

void printSides(const std::vector<Side> &sides, int rounds) {
  const Figure &floor = sides.back().figure;
  std::printf("\nload and save as whole processes, median of %d paired runs (cpu s: user and "
              "system time; s: wall time; MiB: peak resident memory; load: the load average "
              "the runs began at), and each over the bare floor\n",
              rounds);
  std::printf("%-26s %8s %8s %8s %11s %9s %9s %9s\n", "", "cpu s", "s", "MiB", "load", "cpu/floor",
              "s/floor", "MiB/floor");
  for (const Side &side : sides) {
    const Figure &figure = side.figure;
    std::printf("%-26s %8s %8s %8s %11s %9s %9s %9s\n", side.name,
                cell(figure.cpuSeconds(), "%.3f").c_str(), cell(figure.seconds(), "%.3f").c_str(),
                cell(figure.peakMiB(), "%.1f").c_str(), figure.loadRange().c_str(),
                cell(ratio(figure.cpuSeconds(), floor.cpuSeconds()), "%.2f").c_str(),
                cell(ratio(figure.seconds(), floor.seconds()), "%.2f").c_str(),
                cell(ratio(figure.peakMiB(), floor.peakMiB()), "%.2f").c_str());
  }
  const Side &engine = sides.front();
  const Side &bare = sides.back();
  std::printf("\nsteps inside the processes (wall s, medians): engine read %s, insert %s, save %s; "
              "floor load %s, save %s\n",
              cell(medianStep(engine, 0), "%.3f").c_str(),
              cell(medianStep(engine, 1), "%.3f").c_str(),
              cell(medianStep(engine, 2), "%.3f").c_str(),
              cell(medianStep(bare, 0), "%.3f").c_str(), cell(medianStep(bare, 1), "%.3f").c_str());
}

// Writes the document and says what it holds.
int writeDocument(const fs::path &path) {
  const std::vector<ZipEntry> entries = generate();
  std::size_t bytes = 0;
  for (const ZipEntry &entry : entries)
    bytes += entry.data.size();
  writeZipEntries(path, entries, 6);
  std::printf("document: %d paragraphs, %d comments, %d table rows, %.1f MB of XML, %.1f MB "
              "zipped\n",
              kParagraphs, kParagraphs / kCommentEvery, kTableRows, bytes / 1e6,
              fs::file_size(path) / 1e6);
  return 0;
}

} // namespace

// `--write FILE` only writes the document; `--load-save IN OUT` is the engine's side.
int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--write")
    return writeDocument(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "--load-save")
    return loadAndSave(argv[2], argv[3]);
  int rounds = 5;
  if (argc == 3 && std::string(argv[1]) == "--rounds")
    rounds = std::max(1, std::atoi(argv[2]));
  // A folder of this run's own: runs beside each other must not share their files.
  const fs::path folder =
      fs::temp_directory_path() / ("kivo_bench_docx_" + std::to_string(getpid()));
  fs::create_directories(folder);
  kivo_bench::becomeFreshUser(folder, KIVO_BINARY_DIR);
  const fs::path source = folder / "generated.docx";
  const std::string target = (folder / "saved.docx").string();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // Written by a child: a child's peak memory counts the pages of the process that started it,
  // which so stays small.
  std::printf(
      "%s",
      kivo_bench::runChild({self, "--write", source.string()}, folder / "run.out").out.c_str());
  std::fflush(stdout);

  std::vector<Side> sides = {
      {"engine (load, insert, save)", {self, "--load-save", source.string(), target}, {}, {}},
      {"kivo open --save-as",
       {std::string(KIVO_BINARY_DIR) + "/bin/kivo", "open", source.string(), "--save-as", target},
       {},
       {}},
      {"bare floor (libzip, pugixml)",
       {std::string(KIVO_BINARY_DIR) + "/bin/bare_load_save", source.string(), target},
       {},
       {}},
  };
  std::vector<std::function<void()>> runs;
  for (Side &side : sides)
    runs.push_back([&side, &folder] { runSide(side, folder); });
  kivo_bench::runPaired(runs, rounds);
  printSides(sides, rounds);
  fs::remove_all(folder);
  return 0;
}
