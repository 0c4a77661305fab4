// Whole-process runs of `kivo generate` on hostile inputs, with time and peak memory: templates
// whose MASTER/REPEAT pairs nest N deep (each level over a folder of one file), and a delimited
// file of one line far longer than a record may be. Without arguments N = 100, 250, 251 (one past
// the nesting limit) and 5000, and a 200 MB line; with arguments, those depths and no line.
#include "bench/bench_paths.h"
#include "bench/generate_report/fresh_user.h"
#include "bench/generate_report/spawn_generate.h"
#include "host/word/docx/zip_archive.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Builds small Word packages in a scratch folder, runs the host program on each as a child process
// and prints how the child fared. A template starts as a list of text and marker pieces, which
// writeTemplate turns into a zip; its path goes to generate, and the Run that comes back goes to
// print. The fresh user's variables must be set in this process before the first run, because the
// children get its environment through environ. Runs follow one another, so no two children
// compete for the machine.
extern char **environ;

namespace {

namespace fs = std::filesystem;
using host::word::docx::ZipEntry;

constexpr const char *kNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// A package of one paragraph whose marker comments are given as (keyword, command) or, with a
// null keyword, text.
void writeTemplate(const fs::path &path,
                   const std::vector<std::pair<const char *, std::string>> &pieces) {
  // The two strings grow together: body holds the runs in reading order, comments the marker texts
  // that those runs refer to.
  std::string body, comments;
  int id = 0;
  for (const auto &[keyword, text] : pieces) {
    if (keyword == nullptr) {
      body += "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
      continue;
    }
    // The keyword travels as the comment's initials and the command as its text. Both go in
    // unescaped, as plain text pieces do, so a piece must hold no "<" or "&".
    comments += "<w:comment w:id=\"" + std::to_string(id) +
                "\" w:author=\"A\" w:date=\"2024-01-02T03:04:05Z\" w:initials=\"" + keyword +
                "\"><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:comment>";
    // The id moves on after the reference is written, so comment and reference share it. Text
    // pieces use up none: text, OPEN, MASTER gives OPEN 0 and MASTER 1.
    body += "<w:r><w:commentReference w:id=\"" + std::to_string(id++) + "\"/></w:r>";
  }
  const std::string relationshipsUri =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The parts find each other by name: the package's relationship leads to word/document.xml, and
  // that part's own leads to comments.xml. A renamed part must change in its content type, its
  // relationship and its entry alike.
  host::word::docx::writeZipEntries(
      path,
      std::vector<ZipEntry>{
          {"[Content_Types].xml",
           "<?xml version=\"1.0\"?><Types "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
           "Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
           "Extension=\"xml\" ContentType=\"application/xml\"/><Override "
           "PartName=\"/word/document.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/><Override "
           "PartName=\"/word/comments.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.wordprocessingml.comments+xml\"/></Types>"},
          {"_rels/.rels",
           "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
           "Id=\"rId1\" Type=\"" +
               relationshipsUri +
               "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
          {"word/_rels/document.xml.rels",
           "<?xml version=\"1.0\"?><Relationships "
           "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
           "Id=\"rId1\" Type=\"" +
               relationshipsUri + "comments\" Target=\"comments.xml\"/></Relationships>"},
          {"word/document.xml", "<?xml version=\"1.0\"?><w:document " + std::string(kNamespaces) +
                                    "><w:body><w:p>" + body + "</w:p></w:body></w:document>"},
          {"word/comments.xml", "<?xml version=\"1.0\"?><w:comments " + std::string(kNamespaces) +
                                    ">" + comments + "</w:comments>"}});
}

// A path as a command's text constant holds it: "^S" and every other character than a letter or
// digit as "\\x" and two hex digits.
std::string pathConstant(const fs::path &path) {
  std::string text = "^S";
  for (const char c : path.string()) {
    // Room for the backslash, the x, two digits and the closing null. The casts to unsigned char
    // below keep bytes above 7F valid for isalnum and two digits long.
    char escaped[5];
    if (std::isalnum(static_cast<unsigned char>(c)))
      text += c;
    else if (std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c)) > 0)
      text += escaped;
  }
  return text;
}

std::string openCommand(const fs::path &folder, const std::string &name) {
  // With the name Dir and the folder /tmp/one this gives
  // C:Dir:FileSys:Directory:Filename=^S\x2Ftmp\x2Fone. Escaping also keeps a colon in the path
  // apart from the command's own.
  return "C:" + name + ":FileSys:Directory:Filename=" + pathConstant(folder);
}

// All levels open first and close in reverse, so depth 2 opens F0, F1 and closes F1, F0. Every
// level names Dir, the object the OPEN marker declares, so the two names must agree. A depth of 0
// leaves just the OPEN marker and the text.
void writeDeepTemplate(const fs::path &path, const fs::path &data, int depth) {
  std::vector<std::pair<const char *, std::string>> pieces{{nullptr, "Deep "},
                                                           {"OPEN", openCommand(data, "Dir")}};
  for (int level = 0; level < depth; ++level) {
    const std::string repeat =
        "R:F" + std::to_string(level) + ":FileSys:File:Dir:FileSys:Directory:N=Contents:";
    // Dropping the leading R makes the MASTER text match its REPEAT but for the first letter.
    pieces.insert(pieces.end(), {{"MASTER", "M" + repeat.substr(1)},
                                 {"REPEAT", repeat},
                                 {nullptr, std::to_string(level) + " "}});
  }
  for (int level = depth - 1; level >= 0; --level) {
    // Must stay the same text as in the opening loop, since the end markers repeat their openers'
    // commands.
    const std::string repeat =
        "R:F" + std::to_string(level) + ":FileSys:File:Dir:FileSys:Directory:N=Contents:";
    pieces.insert(pieces.end(), {{"ENDREP", repeat}, {"ENDMAST", "M" + repeat.substr(1)}});
  }
  pieces.push_back({nullptr, "end."});
  writeTemplate(path, pieces);
}

// A REPEAT over the records of the folder's one file, with a DISPLAY of each record's text.
void writeRecordsTemplate(const fs::path &path, const fs::path &data) {
  const std::string repeat = "R:Line:FileSys:FileRecord:File:FileSys:File:N=Records:";
  const std::string display = "F:Line:FileSys:FileRecord::Field01:SAAA:";
  writeTemplate(path, {{nullptr, "Lines "},
                       {"OPEN", "C:File:FileSys:File:Filename=" + pathConstant(data)},
                       {"MASTER", "M" + repeat.substr(1)},
                       {"REPEAT", repeat},
                       {"DISPLAY", display},
                       {nullptr, "x"},
                       {"ENDDISP", display},
                       {"ENDREP", repeat},
                       {"ENDMAST", "M" + repeat.substr(1)},
                       {nullptr, "end."}});
}

struct Run {
  // Stays -1 when the child could not be started, in which case time and memory stay 0 too.
  int status = -1;
  double seconds = 0;
  double peakMiB = 0;
};

Run generate(const fs::path &templatePath) {
  Run run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = spawnGenerate(templatePath.string(), environ);
  if (child < 0)
    return run;
  int status = 0;
  rusage usage{};
  // Gives the usage of this one child; RUSAGE_CHILDREN would give the highest peak of all children
  // waited for so far.
  wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Linux counts ru_maxrss in KiB, so 204800 becomes 200.0.
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  // The exit code has meaning only after a normal exit; a child ended by a signal shows as -1 with
  // its time and memory filled in.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void print(const std::string &what, const Run &run) {
  std::printf("%-28s %8.2f s %9.1f MiB  exit %d\n", what.c_str(), run.seconds, run.peakMiB,
              run.status);
}

} // namespace

int main(int argc, char **argv) {
  char pattern[] = "/tmp/kivo-bench-hostile-XXXXXX";
  if (mkdtemp(pattern) == nullptr)
    return 1;
  const fs::path root(pattern);
  kivo_bench::becomeFreshUser(root, KIVO_BINARY_DIR);
  const fs::path data = root / "one";
  fs::create_directories(data);
  // A single file keeps each level at one pass; two would double the passes per level, 2^100 at
  // depth 100. The temporary stream closes at the end of the statement, so the file is complete
  // before a run.
  std::ofstream(data / "f.txt") << "f";
  std::vector<int> depths{100, 250, 251, 5000};
  if (argc > 1) {
    depths.clear();
    for (int i = 1; i < argc; ++i)
      depths.push_back(std::atoi(argv[i]));
  }
  for (const int depth : depths) {
    const fs::path path = root / ("deep" + std::to_string(depth) + ".docx");
    writeDeepTemplate(path, data, depth);
    print("nesting " + std::to_string(depth), generate(path));
  }
  if (argc == 1) {
    const fs::path lines = root / "lines";
    fs::create_directories(lines);
    {
      // The inner block closes the stream, which flushes it before the child reads the file.
      // Writing one 1 MiB piece 200 times makes a line of 209,715,200 bytes without holding it
      // whole here.
      std::ofstream line(lines / "line.txt");
      const std::string piece(1 << 20, 'x');
      for (int mebibyte = 0; mebibyte < 200; ++mebibyte)
        line << piece;
      // Ends the long line and adds a second, ordinary record after it.
      line << "\nshort\n";
    }
    const fs::path path = root / "line.docx";
    writeRecordsTemplate(path, lines / "line.txt");
    print("one line of 200 MiB", generate(path));
  }
  fs::remove_all(root);
  return 0;
}
