// A thin owner of SQLite connections and prepared statements for the store and its builder:
// values always travel as bound parameters, and every failure raises a StoreError that names
// the database file and SQLite's own message.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host::talq {

class StoreError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class SqliteConnection {
public:
  // Opens an existing file read-only, or creates it (and its content) when writable is set.
  SqliteConnection(const std::string &path, bool writable);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection &) = delete;
  SqliteConnection &operator=(const SqliteConnection &) = delete;

  sqlite3 *handle() const { return db_; }
  const std::string &path() const { return path_; }
  void execute(const char *sql);
  [[noreturn]] void fail(std::string_view what) const;

private:
  sqlite3 *db_ = nullptr;
  std::string path_;
};

// A bound value: null, integer, real, text or blob.
struct SqlValue {
  enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string text; // text, or the bytes of a blob
};

class SqliteStatement {
public:
  SqliteStatement(const SqliteConnection &connection, const char *sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement &) = delete;
  SqliteStatement &operator=(const SqliteStatement &) = delete;

  // Parameters are numbered from 1.
  SqliteStatement &bind(int index, std::int64_t value);
  SqliteStatement &bind(int index, std::string_view text);
  SqliteStatement &bind(int index, const SqlValue &value);
  SqliteStatement &bindBlob(int index, std::string_view bytes);
  // True while a row is ready; false once done.
  bool step();
  void reset();

  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  SqlValue value(int column) const;

private:
  const SqliteConnection &connection_;
  sqlite3_stmt *statement_ = nullptr;
};

} // namespace host::talq
