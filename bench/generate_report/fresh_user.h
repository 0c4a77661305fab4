// The environment of a fresh user, as the tests have it, shared by the generation benchmarks:
// settings, registry and user folder under one root, and the home of the build tree's resources.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kivo_bench {

// Copies the resources a run needs into `home` (once).
inline void prepareHome(const std::filesystem::path &home, const std::filesystem::path &buildTree) {
  namespace fs = std::filesystem;
  fs::create_directories(home / "domains");
  fs::copy_file(buildTree / "home/domains/kivo.rsc", home / "domains/kivo.rsc",
                fs::copy_options::skip_existing);
  fs::copy_file(buildTree / "home/kivo.ini", home / "kivo.ini", fs::copy_options::skip_existing);
  // The menu's road attaches the person's document to it.
  fs::copy_file(buildTree / "home/kivo.dot", home / "kivo.dot", fs::copy_options::skip_existing);
}

// The variables, name and value, that give a run the user folder under `root` and `home`.
inline std::vector<std::pair<std::string, std::string>>
freshUserVariables(const std::filesystem::path &root, const std::filesystem::path &home) {
  return {{"HOME", root.string()},
          {"XDG_CONFIG_HOME", (root / "config").string()},
          {"XDG_DATA_HOME", (root / "data").string()},
          {"KIVO_REGISTRY", (root / "registry.ini").string()},
          {"KIVO_WINDIR", (root / "config").string()},
          {"KIVO_HOME", home.string()},
          {"USER_DATA", (root / "user").string()}};
}

// Makes every child this process starts from now on run as the fresh user under `root`, with its
// home there holding the resources of `buildTree`.
inline void becomeFreshUser(const std::filesystem::path &root,
                            const std::filesystem::path &buildTree) {
  const std::filesystem::path home = root / "home";
  prepareHome(home, buildTree);
  for (const auto &[name, value] : freshUserVariables(root, home))
    setenv(name.c_str(), value.c_str(), 1);
  unsetenv("KIVO_RESOURCE");
}

} // namespace kivo_bench
