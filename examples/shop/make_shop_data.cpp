// make-shop-data SQL_FILE DATA_FILE: writes the Shop sample data set into a new SQLite file.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::cerr << "usage: make-shop-data SQL_FILE DATA_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream script;
  script << in.rdbuf();
  if (!in) {
    std::cerr << "make-shop-data: cannot read " << argv[1] << '\n';
    return 1;
  }
  // sqlite3_open keeps an existing file's contents, so the old file goes first and the script
  // starts on an empty database; a missing file is no error here.
  std::remove(argv[2]);
  sqlite3 *database = nullptr;
  char *error = nullptr;
  if (sqlite3_open(argv[2], &database) != SQLITE_OK ||
      sqlite3_exec(database, script.str().c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // A failed open leaves error null, so the text comes from the handle, which needs closing even
    // then.
    std::cerr << "make-shop-data: " << (error ? error : sqlite3_errmsg(database)) << '\n';
    sqlite3_free(error);
    sqlite3_close(database);
    return 1;
  }
  sqlite3_close(database);
  return 0;
}
