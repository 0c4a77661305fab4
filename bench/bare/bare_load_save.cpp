// The floor of a .docx load and save, as a person would write it with the two libraries at hand
// and nothing of Kivo: libzip inflates every part, pugixml parses the XML ones and writes them
// back, and libzip deflates the package again at the level Kivo saves at. Run as a process of its
// own beside Kivo's, so that the two compare as whole programs.
// Usage: bare_load_save IN.docx OUT.docx; prints its load and save seconds.
#include <pugixml.hpp>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Kivo's save level (host/word/docx/deflated_text.h), so that both deflate alike.
constexpr int kLevel = 3;

struct Part {
  std::string name;
  std::string data;
};

bool isXml(const std::string &name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

struct Appender : pugi::xml_writer {
  std::string bytes;
  void write(const void *data, std::size_t size) override {
    bytes.append(static_cast<const char *>(data), size);
  }
};

bool load(const char *path, std::vector<Part> &parts, std::vector<pugi::xml_document> &trees) {
  int error = 0;
  zip_t *archive = zip_open(path, ZIP_RDONLY, &error);
  if (archive == nullptr)
    return false;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  trees = std::vector<pugi::xml_document>(static_cast<std::size_t>(count));
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    Part part{stat.name, std::string(stat.size, '\0')};
    zip_file_t *file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    const bool read = file != nullptr && zip_fread(file, part.data.data(), stat.size) ==
                                             static_cast<zip_int64_t>(stat.size);
    if (file != nullptr)
      zip_fclose(file);
    if (!read)
      return false;
    if (isXml(part.name) &&
        !trees[static_cast<std::size_t>(i)].load_buffer(part.data.data(), part.data.size()))
      return false;
    parts.push_back(std::move(part));
  }
  zip_discard(archive);
  return true;
}

bool save(const char *path, std::vector<Part> &parts, std::vector<pugi::xml_document> &trees) {
  int error = 0;
  zip_t *archive = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr)
    return false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (isXml(parts[i].name)) {
      Appender out;
      trees[i].save(out, "", pugi::format_raw);
      parts[i].data = std::move(out.bytes);
    }
    zip_source_t *source =
        zip_source_buffer(archive, parts[i].data.data(), parts[i].data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, parts[i].name.c_str(), source, 0);
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                              ZIP_CM_DEFLATE, kLevel) != 0)
      return false;
  }
  return zip_close(archive) == 0;
}

double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bare_load_save IN.docx OUT.docx\n");
    return 2;
  }
  const auto start = Clock::now();
  std::vector<Part> parts;
  std::vector<pugi::xml_document> trees;
  if (!load(argv[1], parts, trees))
    return 1;
  const double loaded = since(start);
  const auto saving = Clock::now();
  if (!save(argv[2], parts, trees))
    return 1;
  std::printf("%.6f %.6f\n", loaded, since(saving));
  return 0;
}
