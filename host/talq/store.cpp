#include "host/talq/store.h"

#include "host/talq/filter_query.h"
#include "host/talq/password_hash.h"
#include "host/talq/store_schema.h"

#include <sqlite3.h>

#include <regex.h>

#include <filesystem>
#include <memory>

namespace host::talq {

namespace {

struct CompiledPattern {
  regex_t regex;
  bool compiled = false;
  ~CompiledPattern() {
    if (compiled)
      regfree(&regex);
  }
};

void dropPattern(void *kept) { delete static_cast<CompiledPattern *>(kept); }

// talq_matches(value, pattern): 1 when the value's text matches the POSIX extended regular
// expression, 0 when not, null for a null value. The compiled pattern is kept per statement.
void matchesFunction(sqlite3_context *context, int, sqlite3_value **arguments) {
  if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  const auto *value = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
  if (auto *kept = static_cast<CompiledPattern *>(sqlite3_get_auxdata(context, 1))) {
    sqlite3_result_int(context, regexec(&kept->regex, value ? value : "", 0, nullptr, 0) == 0);
    return;
  }
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[1]));
  auto pattern = std::make_unique<CompiledPattern>();
  if (regcomp(&pattern->regex, text == nullptr ? "" : text, REG_EXTENDED | REG_NOSUB) != 0) {
    const std::string message =
        std::string("\"") + (text ? text : "") + "\" is not a valid regular expression";
    sqlite3_result_error(context, message.c_str(), -1);
    return;
  }
  pattern->compiled = true;
  sqlite3_result_int(context, regexec(&pattern->regex, value ? value : "", 0, nullptr, 0) == 0);
  // SQLite owns the pattern from here and may drop it at any time.
  sqlite3_set_auxdata(context, 1, pattern.release(), dropPattern);
}

std::optional<TypeRow> readType(SqliteStatement &statement) {
  if (!statement.step())
    return std::nullopt;
  TypeRow row;
  row.id = statement.integer(0);
  row.name = statement.text(1);
  if (!statement.isNull(2))
    row.parent = statement.integer(2);
  row.viewer = statement.text(3);
  return row;
}

std::optional<ArtifactRow> readArtifact(SqliteStatement &statement) {
  if (!statement.step())
    return std::nullopt;
  ArtifactRow row;
  row.id = statement.integer(0);
  row.type = statement.integer(1);
  row.name = statement.text(2);
  if (!statement.isNull(3))
    row.parent = statement.integer(3);
  return row;
}

std::optional<ImageRow> readImage(SqliteStatement &statement) {
  if (!statement.step())
    return std::nullopt;
  return ImageRow{statement.text(0), statement.text(1), statement.integer(2), statement.integer(3)};
}

std::string checkedPath(const std::string &path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    throw StoreError("The repository file \"" + path + "\" does not exist.");
  return path;
}

constexpr char kTypeColumns[] = "SELECT id, name, parent_type, viewer FROM artifact_types ";
constexpr char kArtifactColumns[] = "SELECT id, type, name, parent FROM artifacts ";

} // namespace

Store::Store(const DataSourceKind &kind, const std::string &path)
    : kind_(kind), connection_(checkedPath(path), false) {
  sqlite3_create_function(connection_.handle(), "talq_matches", 2,
                          SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, matchesFunction, nullptr,
                          nullptr);
  SqliteStatement tables(connection_,
                         "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE name = 'repository')");
  tables.step();
  if (tables.integer(0) == 0 || fact("format") != kStoreFormat)
    throw StoreError("The file \"" + path + "\" is no repository file.");
  if (fact("version") != kStoreVersion)
    throw StoreError("The repository \"" + path + "\" has the unknown format version \"" +
                     fact("version") + "\".");
  if (fact("data_source") != kind.name)
    throw StoreError("The repository \"" + path + "\" belongs to the data source \"" +
                     fact("data_source") + "\", not " + std::string(kind.name) + ".");
  if (fact("container_type") != kind.containerType)
    throw StoreError("The repository \"" + path + "\" has no top artifact of the type " +
                     std::string(kind.containerType) + ".");
}

std::string Store::fact(const char *key) {
  SqliteStatement statement(connection_, "SELECT value FROM repository WHERE key = ?1");
  statement.bind(1, std::string_view(key));
  return statement.step() ? statement.text(0) : std::string();
}

Revisions Store::revisions() {
  SqliteStatement statement(connection_,
                            "SELECT (SELECT CAST(value AS INTEGER) FROM repository WHERE key = "
                            "'revision'), (SELECT CAST(value AS INTEGER) FROM repository WHERE "
                            "key = 'schema_revision')");
  statement.step();
  return Revisions{statement.integer(0), statement.integer(1)};
}

bool Store::needsLogin() {
  SqliteStatement statement(connection_, "SELECT EXISTS (SELECT 1 FROM users)");
  statement.step();
  return statement.integer(0) != 0;
}

bool Store::loginMatches(const std::string &user, const std::string &password) {
  SqliteStatement statement(connection_, "SELECT password_hash FROM users WHERE name = ?1");
  statement.bind(1, std::string_view(user));
  return statement.step() && passwordMatches(statement.text(0), password);
}

std::vector<TypeRow> Store::types() {
  SqliteStatement statement(connection_, (std::string(kTypeColumns) + "ORDER BY id").c_str());
  std::vector<TypeRow> rows;
  while (auto row = readType(statement))
    rows.push_back(std::move(*row));
  return rows;
}

std::optional<TypeRow> Store::typeById(std::int64_t id) {
  SqliteStatement statement(connection_, (std::string(kTypeColumns) + "WHERE id = ?1").c_str());
  statement.bind(1, id);
  return readType(statement);
}

std::optional<TypeRow> Store::typeByName(const std::string &name) {
  SqliteStatement statement(connection_, (std::string(kTypeColumns) + "WHERE name = ?1").c_str());
  statement.bind(1, std::string_view(name));
  return readType(statement);
}

std::vector<AttributeRow> Store::attributeMembers(std::int64_t type) {
  SqliteStatement statement(
      connection_, "SELECT name, value_type FROM attribute_members WHERE type = ?1 ORDER BY rowid");
  statement.bind(1, type);
  std::vector<AttributeRow> rows;
  while (statement.step())
    rows.push_back({statement.text(0), statement.text(1)});
  return rows;
}

std::vector<RelationshipRow> Store::relationshipMembers(std::int64_t type) {
  SqliteStatement statement(connection_, "SELECT name, cardinality, target_type FROM "
                                         "relationship_members WHERE type = ?1 ORDER BY rowid");
  statement.bind(1, type);
  std::vector<RelationshipRow> rows;
  while (statement.step())
    rows.push_back({statement.text(0), statement.integer(1), statement.integer(2)});
  return rows;
}

std::vector<std::string> Store::imageFormats(std::int64_t type) {
  SqliteStatement statement(
      connection_, "SELECT name FROM image_formats WHERE type = ?1 ORDER BY position, name");
  statement.bind(1, type);
  std::vector<std::string> names;
  while (statement.step())
    names.push_back(statement.text(0));
  return names;
}

std::string Store::valueTypeOf(std::int64_t type, const std::string &attribute) {
  SqliteStatement statement(
      connection_,
      "WITH RECURSIVE line(id, depth) AS (SELECT ?1, 0 UNION ALL SELECT t.parent_type, "
      "line.depth + 1 FROM artifact_types t JOIN line ON t.id = line.id WHERE t.parent_type IS "
      "NOT NULL AND line.depth < 256) SELECT m.value_type FROM attribute_members m JOIN line ON "
      "m.type = line.id WHERE m.name = ?2 ORDER BY line.depth LIMIT 1");
  statement.bind(1, type).bind(2, std::string_view(attribute));
  return statement.step() ? statement.text(0) : std::string();
}

std::optional<ArtifactRow> Store::artifactById(std::int64_t id) {
  SqliteStatement statement(connection_, (std::string(kArtifactColumns) + "WHERE id = ?1").c_str());
  statement.bind(1, id);
  return readArtifact(statement);
}

std::optional<ArtifactRow> Store::artifactByName(std::int64_t type, const std::string &name) {
  SqliteStatement statement(
      connection_,
      (std::string("WITH RECURSIVE kinds(id) AS (SELECT ?1 UNION SELECT t.id FROM artifact_types "
                   "t JOIN kinds k ON t.parent_type = k.id) ") +
       kArtifactColumns + "WHERE type IN (SELECT id FROM kinds) AND name = ?2 ORDER BY id LIMIT 1")
          .c_str());
  statement.bind(1, type).bind(2, std::string_view(name));
  return readArtifact(statement);
}

std::optional<ArtifactRow> Store::containerArtifact() {
  if (kind_.containerType.empty())
    return std::nullopt;
  SqliteStatement statement(
      connection_, (std::string(kArtifactColumns) +
                    "WHERE parent IS NULL AND type = (SELECT id FROM artifact_types WHERE name = "
                    "?1) ORDER BY id LIMIT 1")
                       .c_str());
  statement.bind(1, kind_.containerType);
  return readArtifact(statement);
}

std::optional<SqlValue> Store::attributeValue(std::int64_t artifact, const std::string &name) {
  SqliteStatement statement(connection_,
                            "SELECT value FROM attribute_values WHERE artifact = ?1 AND name = ?2");
  statement.bind(1, artifact).bind(2, std::string_view(name));
  if (!statement.step())
    return std::nullopt;
  return statement.value(0);
}

std::vector<std::int64_t> Store::related(std::int64_t source, const std::string &relationship,
                                         const FilterNode *filter) {
  std::string sql = "SELECT r.target FROM relations r JOIN artifacts a ON a.id = r.target WHERE "
                    "r.source = ?1 AND r.name = ?2";
  SqlCondition condition;
  if (filter != nullptr) {
    condition = compileFilter(
        *filter,
        [this, source, &relationship](const std::string &attribute) {
          // Attributes are declared by the relationship's target type or its bases.
          SqliteStatement target(connection_,
                                 "SELECT m.target_type FROM relationship_members m JOIN "
                                 "artifacts s ON s.id = ?1 WHERE m.name = ?2 AND m.type IN "
                                 "(WITH RECURSIVE line(id, depth) AS (SELECT s.type, 0 UNION "
                                 "ALL SELECT t.parent_type, line.depth + 1 FROM artifact_types "
                                 "t JOIN line ON t.id = line.id WHERE t.parent_type IS NOT NULL "
                                 "AND line.depth < 256) SELECT id FROM line) LIMIT 1");
          target.bind(1, source).bind(2, std::string_view(relationship));
          if (!target.step())
            return std::string();
          std::string type = valueTypeOf(target.integer(0), attribute);
          if (!type.empty())
            return type;
          // Attributes of types derived from the target.
          SqliteStatement any(connection_,
                              "SELECT value_type FROM attribute_members WHERE name = ?1 LIMIT 1");
          any.bind(1, std::string_view(attribute));
          return any.step() ? any.text(0) : std::string();
        },
        3);
    sql += " AND " + condition.sql;
  }
  sql += " ORDER BY r.position, r.rowid";
  SqliteStatement statement(connection_, sql.c_str());
  statement.bind(1, source).bind(2, std::string_view(relationship));
  for (std::size_t i = 0; i < condition.parameters.size(); ++i)
    statement.bind(static_cast<int>(i) + 3, condition.parameters[i]);
  std::vector<std::int64_t> targets;
  while (statement.step())
    targets.push_back(statement.integer(0));
  return targets;
}

std::optional<ImageRow> Store::image(std::int64_t artifact, const std::string &format) {
  SqliteStatement statement(connection_, "SELECT format, data, width, height FROM images WHERE "
                                         "artifact = ?1 AND format = ?2 COLLATE NOCASE");
  statement.bind(1, artifact).bind(2, std::string_view(format));
  return readImage(statement);
}

std::optional<ImageRow> Store::firstImage(std::int64_t artifact) {
  SqliteStatement statement(
      connection_,
      "SELECT format, data, width, height FROM images WHERE artifact = ?1 ORDER BY rowid LIMIT 1");
  statement.bind(1, artifact);
  return readImage(statement);
}

} // namespace host::talq
