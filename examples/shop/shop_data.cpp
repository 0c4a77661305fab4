/*
 * Holds one read-only SQLite connection and answers queries with lists of texts. A successful open
 * must come before column or value, which share its handle; value takes the first row that column
 * returns. Failures leave their reason in error, which success does not touch, so clear it
 * beforehand.
 */
#include "shop_data.h"

bool ShopData::open(const std::string &path, std::string &error) {
  if (database && path == openPath)
    return true;
  // The old connection goes first, so a failed open leaves nothing open.
  close();
  sqlite3 *opened = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  // A missing file opens lazily; asking for the store proves it is a shop's data file.
  if (result == SQLITE_OK && sqlite3_exec(opened, "SELECT name FROM store LIMIT 1", nullptr,
                                          nullptr, nullptr) == SQLITE_OK) {
    database = opened;
    openPath = path;
    return true;
  }
  // The message belongs to the handle, so it is copied before closing; with a null handle only the
  // result code can explain.
  error = opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result);
  sqlite3_close(opened);
  return false;
}

void ShopData::close() {
  sqlite3_close(database);
  database = nullptr;
  openPath.clear();
}

std::vector<std::string> ShopData::column(const char *sql,
                                          const std::vector<std::string> &parameters,
                                          std::string &error) const {
  std::vector<std::string> rows;
  sqlite3_stmt *statement = nullptr;
  if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(database);
    return rows;
  }
  // SQLite counts parameters from 1: parameters[0] binds to index 1.
  for (std::size_t index = 0; index < parameters.size(); ++index)
    sqlite3_bind_text(statement, static_cast<int>(index + 1), parameters[index].c_str(),
                      static_cast<int>(parameters[index].size()), SQLITE_TRANSIENT);
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    // A NULL becomes an empty string, its byte count being 0.
    const unsigned char *text = sqlite3_column_text(statement, 0);
    rows.emplace_back(text ? reinterpret_cast<const char *>(text) : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
  }
  // Rows read before a failing step are still returned.
  if (step != SQLITE_DONE)
    error = sqlite3_errmsg(database);
  sqlite3_finalize(statement);
  return rows;
}

std::optional<std::string> ShopData::value(const char *sql,
                                           const std::vector<std::string> &parameters,
                                           std::string &error) const {
  std::vector<std::string> rows = column(sql, parameters, error);
  if (rows.empty())
    return std::nullopt;
  return rows.front();
}
