#include "host/talq/sqlite_statement.h"

#include <sqlite3.h>

namespace host::talq {

SqliteConnection::SqliteConnection(const std::string &path, bool writable) : path_(path) {
  const int flags = writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    fail("cannot be opened");
  // Another writer (the builder, a tool) may hold the file for a moment.
  sqlite3_busy_timeout(db_, 2000);
}

SqliteConnection::~SqliteConnection() { sqlite3_close_v2(db_); }

void SqliteConnection::execute(const char *sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("cannot be written");
}

void SqliteConnection::fail(std::string_view what) const {
  std::string message = "The repository file \"" + path_ + "\" " + std::string(what);
  if (db_ != nullptr)
    message += std::string(": ") + sqlite3_errmsg(db_);
  message += '.';
  throw StoreError(message);
}

SqliteStatement::SqliteStatement(const SqliteConnection &connection, const char *sql)
    : connection_(connection) {
  if (sqlite3_prepare_v2(connection.handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
    connection.fail("cannot be read");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

SqliteStatement &SqliteStatement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::string_view text) {
  sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement &SqliteStatement::bindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                    SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement &SqliteStatement::bind(int index, const SqlValue &value) {
  switch (value.kind) {
  case SqlValue::Integer:
    return bind(index, value.integer);
  case SqlValue::Real:
    sqlite3_bind_double(statement_, index, value.real);
    return *this;
  case SqlValue::Text:
    return bind(index, std::string_view(value.text));
  case SqlValue::Blob:
    return bindBlob(index, value.text);
  case SqlValue::Null:
    break;
  }
  sqlite3_bind_null(statement_, index);
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW)
    return true;
  if (result == SQLITE_DONE)
    return false;
  connection_.fail("cannot be read");
}

void SqliteStatement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string SqliteStatement::text(int column) const {
  const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement_, column));
  const int size = sqlite3_column_bytes(statement_, column);
  return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

SqlValue SqliteStatement::value(int column) const {
  SqlValue value;
  switch (sqlite3_column_type(statement_, column)) {
  case SQLITE_INTEGER:
    value.kind = SqlValue::Integer;
    value.integer = integer(column);
    break;
  case SQLITE_FLOAT:
    value.kind = SqlValue::Real;
    value.real = real(column);
    break;
  case SQLITE_TEXT:
    value.kind = SqlValue::Text;
    value.text = text(column);
    break;
  case SQLITE_BLOB:
    value.kind = SqlValue::Blob;
    value.text = text(column);
    break;
  default:
    break;
  }
  return value;
}

} // namespace host::talq
