// The Shop library's data: one SQLite file opened read-only, and the questions the library asks
// of it, each a statement whose parameters are bound, never pasted into the text.
#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

class ShopData {
public:
  ShopData() = default;
  ShopData(const ShopData &) = delete;
  ShopData &operator=(const ShopData &) = delete;
  ~ShopData() { close(); }

  // Opens the file read-only unless it is the one already open; false with the reason in error.
  bool open(const std::string &path, std::string &error);
  void close();
  bool isOpen() const { return database != nullptr; }
  const std::string &path() const { return openPath; }

  // The first column of every row, in order; the parameters bound as texts.
  std::vector<std::string> column(const char *sql, const std::vector<std::string> &parameters,
                                  std::string &error) const;
  // The first column of the first row; nothing when there is no row.
  std::optional<std::string> value(const char *sql, const std::vector<std::string> &parameters,
                                   std::string &error) const;

private:
  sqlite3 *database = nullptr;
  std::string openPath;
};
