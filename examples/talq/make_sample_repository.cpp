// talq-sample DATA_FOLDER: writes the sample repository into a repository data folder (the
// setting TALQ_DATA names the one the session reads).
#include "sample_repository.h"

#include "host/talq/sqlite_statement.h"

#include <iostream>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: talq-sample DATA_FOLDER\n";
    return 2;
  }
  try {
    std::cout << writeSampleRepository(argv[1]) << '\n';
  } catch (const host::talq::StoreError &error) {
    std::cerr << "talq-sample: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
