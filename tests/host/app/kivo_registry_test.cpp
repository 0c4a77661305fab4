// Where the real program keeps its registrations: each build tree in its own registry, an
// installed program in the user's, and never in a registry that another tree owns. The trees are
// made of hard links to this build's program and libraries, so each is a real second clone.
#include "host/app/kivo_program.h"
#include "support/test_paths.h"

#include <fstream>
#include <unistd.h>

namespace kivo_test {
namespace {

namespace fs = std::filesystem;

class KivoRegistryTest : public KivoProgramTest {
protected:
  void SetUp() override {
    KivoProgramTest::SetUp();
    fs::copy_file(std::string(KIVO_BINARY_DIR) + "/home/kivo.dot", home_ / "kivo.dot");
    templatePath_ = folder_.path() / "projects.docx";
    fs::copy_file(std::string(KIVO_SOURCE_DIR) + "/examples/templates/projects.docx",
                  templatePath_);
  }

  // A tree with the program and the libraries of this build; a build tree has its CMakeCache.txt,
  // an installed one has none.
  fs::path makeTree(const std::string &name, bool buildTree) {
    const fs::path tree = folder_.path() / name;
    fs::create_directories(tree / "bin");
    fs::create_directories(tree / "lib");
    fs::create_directories(tree / "home");
    fs::create_hard_link(std::string(KIVO_BINARY_DIR) + "/bin/kivo", tree / "bin/kivo");
    for (const fs::directory_entry &file :
         fs::directory_iterator(std::string(KIVO_BINARY_DIR) + "/lib"))
      if (file.is_regular_file() && file.path().extension() == ".so")
        fs::create_hard_link(file.path(), tree / "lib" / file.path().filename());
    if (buildTree)
      std::ofstream(tree / "CMakeCache.txt") << "# a build tree\n";
    return tree;
  }

  // Runs the tree's program with the registry it finds itself, or the one named.
  KivoRun runIn(const fs::path &tree, const std::vector<std::string> &arguments,
                const std::string &registry = {}) {
    program_ = tree / "bin/kivo";
    return run(arguments,
               {{"KIVO_REGISTRY", registry}, {"LD_LIBRARY_PATH", (tree / "lib").string()}});
  }

  static bool names(const fs::path &registry, const fs::path &library) {
    return readFile(registry).find(library.string()) != std::string::npos;
  }

  fs::path templatePath_;
};

TEST_F(KivoRegistryTest, EachBuildTreeRegistersInItsOwnRegistryAndAnInstalledProgramInTheUsers) {
  const fs::path first = makeTree("first", true);
  const fs::path second = makeTree("second", true);
  const fs::path installed = makeTree("installed", false);
  const fs::path users = folder_.path() / "config/kivo/registry.ini";

  const KivoRun registered = runIn(first, {"register"});
  ASSERT_EQ(registered.status, 0) << registered.err;
  EXPECT_EQ(registered.out, "registered " + (first / "lib/libkivoword.so").string() +
                                "\nregistered " + (first / "lib/libhost_version_info.so").string() +
                                "\n");
  EXPECT_TRUE(names(first / "home/registry.ini", first / "lib/libkivoword.so"));

  // The second clone's menu registers on first use, in its own registry, and loads its own
  // add-in and component servers.
  const std::string firstRegistry = readFile(first / "home/registry.ini");
  const KivoRun generated = runIn(second, {"generate", "--road=com", templatePath_.string()});
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_EQ(generated.out, (folder_.path() / "projectsRpt.docx").string() + "\n");
  for (const char *library :
       {"libkivoword.so", "libhost_version_info.so", "libhost_talq.so", "libxmlgen.so"})
    EXPECT_TRUE(names(second / "home/registry.ini", second / "lib" / library)) << library;
  EXPECT_FALSE(names(second / "home/registry.ini", first));
  EXPECT_EQ(readFile(first / "home/registry.ini"), firstRegistry);
  EXPECT_FALSE(fs::exists(users));

  ASSERT_EQ(runIn(installed, {"register"}).status, 0);
  EXPECT_TRUE(names(users, installed / "lib/libkivoword.so"));
  EXPECT_FALSE(fs::exists(installed / "home/registry.ini"));
}

TEST_F(KivoRegistryTest, ARegistryOfAnotherTreeIsNeverWritten) {
  const fs::path first = makeTree("first", true);
  const fs::path second = makeTree("second", true);
  ASSERT_EQ(runIn(first, {"register"}).status, 0);
  const fs::path firstRegistry = first / "home/registry.ini";
  const std::string before = readFile(firstRegistry);

  const KivoRun registered = runIn(second, {"register"}, firstRegistry.string());
  EXPECT_EQ(registered.status, 1);
  EXPECT_EQ(registered.err, "kivo: the registry " + firstRegistry.string() +
                                " belongs to the build tree " + first.string() +
                                "; this program registers only in its own (unset KIVO_REGISTRY)\n");
  // Neither the menu's first use nor the component servers of a generation write there.
  const KivoRun menu =
      runIn(second, {"generate", "--road", "com", templatePath_.string()}, firstRegistry.string());
  EXPECT_EQ(menu.status, 1);
  EXPECT_NE(menu.err.find("belongs to the build tree " + first.string()), std::string::npos)
      << menu.err;
  EXPECT_EQ(runIn(second, {"generate", templatePath_.string()}, firstRegistry.string()).status, 0);
  EXPECT_EQ(readFile(firstRegistry), before);
}

TEST_F(KivoRegistryTest, ARegistrationOfAnotherTreesLibrariesIsReplacedInASharedRegistry) {
  const fs::path first = makeTree("first", true);
  const fs::path second = makeTree("second", true);
  const fs::path shared = folder_.path() / "shared/registry.ini";
  ASSERT_EQ(runIn(first, {"register"}, shared.string()).status, 0);
  ASSERT_EQ(runIn(first, {"generate", templatePath_.string()}, shared.string()).status, 0);
  ASSERT_TRUE(names(shared, first / "lib/libhost_talq.so"));
  // The first clone is cleaned: its registrations name nothing.
  fs::remove_all(first);

  const KivoRun generated =
      runIn(second, {"generate", "--road", "com", templatePath_.string()}, shared.string());
  ASSERT_EQ(generated.status, 0) << generated.err;
  EXPECT_FALSE(names(shared, first));
  for (const char *library :
       {"libkivoword.so", "libhost_version_info.so", "libhost_talq.so", "libxmlgen.so"})
    EXPECT_TRUE(names(shared, second / "lib" / library)) << library;
}

// A registration that cannot be written says why: "Access is denied." only when the registry's
// folder refuses this user.
TEST_F(KivoRegistryTest, ARegistrationThatCannotBeWrittenSaysWhy) {
  const std::string library =
      fs::canonical(std::string(KIVO_BINARY_DIR) + "/lib/libkivoword.so").string();
  std::ofstream(folder_.path() / "a-file") << "not a folder\n";
  const KivoRun underAFile =
      run({"register"}, {{"KIVO_REGISTRY", (folder_.path() / "a-file/registry.ini").string()}});
  EXPECT_EQ(underAFile.status, 1);
  EXPECT_EQ(underAFile.err, "kivo: registering " + library +
                                " failed: The configuration registry key could not be written.\n");

  if (::geteuid() == 0)
    GTEST_SKIP() << "a folder refuses no file to the superuser";
  const fs::path locked = folder_.path() / "locked";
  fs::create_directories(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  const KivoRun refused =
      run({"register"}, {{"KIVO_REGISTRY", (locked / "registry.ini").string()}});
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "kivo: registering " + library + " failed: Access is denied.\n");
}

} // namespace
} // namespace kivo_test
