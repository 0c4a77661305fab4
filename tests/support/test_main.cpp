// The main of every test program: it points the settings and the user's folders at a fresh
// temporary home before any test runs, so that no test reads or writes the real user's files.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
  kivo_test::TempDir home;
  const auto at = [&](const char *sub) { return (home.path() / sub).string(); };
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", at("config").c_str(), 1);
  setenv("XDG_DATA_HOME", at("data").c_str(), 1);
  setenv("XDG_CACHE_HOME", at("cache").c_str(), 1);
  setenv("KIVO_REGISTRY", at("config/kivo/registry.ini").c_str(), 1);
  setenv("KIVO_WINDIR", at("config/kivo").c_str(), 1);
  setenv("TMPDIR", at("tmp").c_str(), 1);
  std::filesystem::create_directories(at("tmp"));
  unsetenv("KIVO_HOME");
  unsetenv("USER_DATA");
  unsetenv("KIVO_CODEPAGE");

  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
