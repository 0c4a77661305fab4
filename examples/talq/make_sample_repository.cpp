// talq-sample DATA_FOLDER [--user NAME]: writes the sample repository into a repository data
// folder (the setting TALQ_DATA names the one the session reads). With --user the project admits
// only that user, with the password read from the first line of standard input: a command line
// is open to every process of the machine.
#include "sample_repository.h"

#include "host/talq/sqlite_statement.h"
#include "host/talq/store_builder.h"

#include <iostream>
#include <string>
#include <string_view>

int main(int argc, char **argv) {
  const bool withUser = argc == 4 && std::string_view(argv[2]) == "--user";
  if (argc != 2 && !withUser) {
    std::cerr << "usage: talq-sample DATA_FOLDER [--user NAME]  (the password on standard input)\n";
    return 2;
  }
  try {
    const std::string path = writeSampleRepository(argv[1]);
    if (withUser) {
      std::string password;
      if (!std::getline(std::cin, password) || password.empty()) {
        std::cerr << "talq-sample: no password on standard input\n";
        return 2;
      }
      host::talq::StoreBuilder::open(path).addUser(argv[3], password);
    }
    std::cout << path << '\n';
  } catch (const host::talq::StoreError &error) {
    std::cerr << "talq-sample: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
