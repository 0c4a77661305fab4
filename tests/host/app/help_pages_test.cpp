// The help pages of the home folder say only what this build does: every domain, class,
// attribute and relationship a page marks exists in the schema the real host program lists,
// every command keyword is one the templates' markers carry, every kivo subcommand is one
// `kivo --help` lists, every link leads to a page and place that exist, and every example the
// template guide names generates its report.
#include "host/app/kivo_program.h"
#include "kivo/word/services/marker_keywords.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

const fs::path kHelp = fs::path(KIVO_SOURCE_DIR) / "home/help";

std::string readText(const fs::path &path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    result.push_back(line);
  return result;
}

// The name that begins a listing line: up to its first blank or comma.
std::string leadingName(const std::string &line) {
  const std::size_t begin = line.find_first_not_of(' ');
  return line.substr(begin, line.find_first_of(" ,", begin) - begin);
}

class HelpPages : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::create_symlink(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.so",
                       home_ / "domains/Shop.so");
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/domains/Shop.dom",
                  home_ / "domains/Shop.dom");
  }

  std::string output(const std::vector<std::string> &arguments) {
    const KivoRun result =
        run(arguments, {{"KIVO_SHOP_DATA", std::string(KIVO_BINARY_DIR) + "/examples/shop"}});
    std::string command;
    for (const std::string &argument : arguments)
      command += " " + argument;
    EXPECT_EQ(result.status, 0) << "kivo" << command << ": " << result.err;
    return result.out;
  }

  // Names by the kind a page marks them with: "domain", "class", "attr", "rel", "keyword",
  // "kivo".
  std::map<std::string, std::set<std::string>> namesOfThisBuild() {
    std::map<std::string, std::set<std::string>> names;
    for (const std::string &domainLine : lines(output({"schema"}))) {
      const std::string domain = leadingName(domainLine);
      names["domain"].insert(domain);
      // A repository domain lists its classes from its repository, which this home lacks.
      const KivoRun classes = run({"schema", domain});
      if (classes.status == 1 && classes.err.find("repository") != std::string::npos)
        continue;
      // A class line is its name, with the class it comes from: "File (from DirectoryObject)";
      // a repository domain's note on where its other classes come from follows them.
      const std::regex classLine(R"(^(\w+)( \(from \w+\))?$)");
      for (const std::string &line : lines(output({"schema", domain}))) {
        std::smatch match;
        if (!std::regex_match(line, match, classLine))
          continue;
        const std::string className = match[1];
        names["class"].insert(className);
        std::string section;
        for (const std::string &member : lines(output({"schema", domain, className}))) {
          if (member.rfind("  ", 0) != 0)
            section = member;
          else if (section == "attributes:" || section == "constructor arguments:")
            names["attr"].insert(leadingName(member));
          else if (section == "relationships:")
            names["rel"].insert(leadingName(member));
        }
      }
    }
    for (int type = kMarkerOpen; type <= kMarkerLink; ++type) {
      names["keyword"].insert(markerStartKeyword(type).str());
      if (type != kMarkerOpen)
        names["keyword"].insert(markerEndKeyword(type).str());
    }
    // The commands of `kivo --help`: "  generate TEMPLATE.docx", "  register, unregister".
    const std::regex command(R"(^  ([a-z]+)(, ([a-z]+))?( |$))");
    for (const std::string &line : lines(output({"--help"}))) {
      std::smatch match;
      if (std::regex_search(line, match, command)) {
        names["kivo"].insert(match[1]);
        if (match[3].matched)
          names["kivo"].insert(match[3]);
      }
    }
    return names;
  }
};

std::vector<fs::path> helpPages() {
  std::vector<fs::path> pages;
  for (const fs::directory_entry &entry : fs::directory_iterator(kHelp))
    if (entry.path().extension() == ".html")
      pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

TEST_F(HelpPages, NameOnlyWhatThisBuildHas) {
  auto names = namesOfThisBuild();
  ASSERT_TRUE(names["class"].count("FileRecord") && names["attr"].count("Field30") &&
              names["rel"].count("Contents") && names["kivo"].count("schema") &&
              names["kivo"].count("unregister") && names["keyword"].count("ENDLINK"))
      << "the listings were not read";
  const std::regex marked(R"re(<code class="([a-z]+)">([^<]*)</code>)re");
  std::size_t checked = 0;
  for (const fs::path &page : helpPages()) {
    const std::string text = readText(page);
    for (std::sregex_iterator it(text.begin(), text.end(), marked), end; it != end; ++it) {
      const std::string kind = (*it)[1], name = (*it)[2];
      ASSERT_TRUE(names.count(kind)) << page.filename() << " marks an unknown kind " << kind;
      EXPECT_TRUE(names[kind].count(name))
          << page.filename() << " names the " << kind << " " << name << ", which does not exist";
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

TEST_F(HelpPages, LinkToPagesAndPlacesThatExist) {
  const std::regex link(R"(href="([^"#]*)(#([^"]*))?")");
  for (const fs::path &page : helpPages()) {
    const std::string text = readText(page);
    if (page.filename() != "contents.html") {
      EXPECT_NE(text.find("href=\"contents.html\""), std::string::npos)
          << page.filename() << " does not lead back to the contents";
    }
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const fs::path target = (*it)[1].length() == 0 ? page : kHelp / std::string((*it)[1]);
      ASSERT_TRUE(fs::exists(target)) << page.filename() << " links to " << target.filename();
      if ((*it)[3].matched) {
        EXPECT_NE(readText(target).find("id=\"" + std::string((*it)[3]) + "\""), std::string::npos)
            << page.filename() << " links to " << (*it)[0];
      }
    }
  }
  // Every page is a help topic, reached from the contents.
  const std::string contents = readText(kHelp / "contents.html");
  const std::string topics = readText(kHelp / "help.ini");
  for (const fs::path &page : helpPages()) {
    const std::string name = page.filename().string();
    EXPECT_NE(topics.find("=" + name + "\n"), std::string::npos) << name << " is no topic";
    if (name != "contents.html") {
      EXPECT_NE(contents.find("href=\"" + name + "\""), std::string::npos)
          << "the contents do not lead to " << name;
    }
  }
}

TEST_F(HelpPages, EveryExampleOfTheGuideGeneratesItsReport) {
  const std::string guide = readText(kHelp / "template-guide.html");
  const std::regex folder(R"(examples/([a-z-]+)/)");
  std::set<std::string> folders;
  for (std::sregex_iterator it(guide.begin(), guide.end(), folder), end; it != end; ++it)
    folders.insert((*it)[1]);
  ASSERT_TRUE(folders.count("csv-report") && folders.count("folder-report"));
  std::size_t generated = 0;
  for (const std::string &name : folders) {
    const fs::path source = fs::path(KIVO_SOURCE_DIR) / "examples" / name;
    ASSERT_TRUE(fs::is_directory(source)) << "the guide names examples/" << name;
    const fs::path copy = folder_.path() / name;
    fs::copy(source, copy, fs::copy_options::recursive);
    for (const fs::directory_entry &entry : fs::directory_iterator(source)) {
      if (entry.path().extension() != ".docx")
        continue;
      // Each template is made from the flat document beside it.
      fs::path flat = entry.path();
      EXPECT_TRUE(fs::exists(flat.replace_extension(".fodt"))) << flat;
      const KivoRun result =
          run({"generate", (copy / entry.path().filename()).string()},
              {{"KIVO_SHOP_DATA", std::string(KIVO_BINARY_DIR) + "/examples/shop"}});
      EXPECT_EQ(result.status, 0) << entry.path() << ": " << result.err;
      ++generated;
    }
  }
  EXPECT_GE(generated, 2u);
}

} // namespace
} // namespace kivo_test
