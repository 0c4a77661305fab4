#include "host/talq/store_builder.h"

#include "host/talq/data_sources.h"
#include "host/talq/password_hash.h"
#include "host/talq/store_schema.h"

#include <sqlite3.h>

#include <filesystem>

namespace host::talq {

namespace {

SqlValue text(std::string_view value) {
  SqlValue sql;
  sql.kind = SqlValue::Text;
  sql.text = std::string(value);
  return sql;
}
SqlValue integer(std::int64_t value) {
  SqlValue sql;
  sql.kind = SqlValue::Integer;
  sql.integer = value;
  return sql;
}
SqlValue optionalInteger(std::optional<std::int64_t> value) {
  return value ? integer(*value) : SqlValue{};
}

} // namespace

StoreBuilder::StoreBuilder(const std::string &path, bool created)
    : connection_(std::make_unique<SqliteConnection>(path, true)) {
  // Builders write fixtures and samples: each change is still seen by open sessions at once, but
  // waiting for the disk after each would make writing a store take seconds.
  connection_->execute("PRAGMA synchronous=OFF");
  if (created)
    connection_->execute(kStoreSchema);
}

StoreBuilder StoreBuilder::create(const std::string &path, std::string_view dataSource,
                                  std::string_view containerName) {
  const DataSourceKind *kind = findDataSourceKind(dataSource);
  if (kind == nullptr)
    throw StoreError("\"" + std::string(dataSource) + "\" is no data source.");
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
    std::filesystem::create_directories(folder, ignored);
  StoreBuilder builder(path, true);
  builder.insert(
      "INSERT INTO repository VALUES ('format', ?1), ('version', ?2), "
      "('data_source', ?3), ('container_type', ?4)",
      {text(kStoreFormat), text(kStoreVersion), text(kind->name), text(kind->containerType)});
  if (!kind->containerType.empty()) {
    builder.containerType_ = builder.addType(kind->containerType);
    builder.container_ = builder.addArtifact(builder.containerType_, containerName, 0);
  }
  return builder;
}

StoreBuilder StoreBuilder::open(const std::string &path) {
  StoreBuilder builder(path, false);
  SqliteStatement statement(*builder.connection_,
                            "SELECT a.type, a.id FROM artifacts a JOIN artifact_types t ON t.id "
                            "= a.type JOIN repository r ON r.key = 'container_type' AND r.value "
                            "= t.name WHERE a.parent IS NULL ORDER BY a.id LIMIT 1");
  if (statement.step()) {
    builder.containerType_ = statement.integer(0);
    builder.container_ = statement.integer(1);
  }
  return builder;
}

std::int64_t StoreBuilder::insert(const char *sql, std::initializer_list<SqlValue> values) {
  SqliteStatement statement(*connection_, sql);
  int index = 1;
  for (const SqlValue &value : values)
    statement.bind(index++, value);
  statement.step();
  return sqlite3_last_insert_rowid(connection_->handle());
}

std::int64_t StoreBuilder::addType(std::string_view name, std::optional<std::int64_t> parent,
                                   std::string_view viewerAttribute) {
  return insert("INSERT INTO artifact_types (name, parent_type, viewer) VALUES (?1, ?2, ?3)",
                {text(name), optionalInteger(parent),
                 viewerAttribute.empty() ? SqlValue{} : text(viewerAttribute)});
}

void StoreBuilder::addAttribute(std::int64_t type, std::string_view name,
                                std::string_view valueType) {
  insert("INSERT INTO attribute_members VALUES (?1, ?2, ?3)",
         {integer(type), text(name), text(valueType)});
}

void StoreBuilder::addRelationship(std::int64_t type, std::string_view name, int cardinality,
                                   std::int64_t targetType) {
  insert("INSERT INTO relationship_members VALUES (?1, ?2, ?3, ?4)",
         {integer(type), text(name), integer(cardinality), integer(targetType)});
}

void StoreBuilder::addImageFormat(std::int64_t type, std::string_view name) {
  insert("INSERT INTO image_formats VALUES (?1, ?2, (SELECT COUNT(*) FROM image_formats WHERE "
         "type = ?1))",
         {integer(type), text(name)});
}

std::int64_t StoreBuilder::addArtifact(std::int64_t type, std::string_view name,
                                       std::optional<std::int64_t> parent) {
  const std::int64_t at = parent ? *parent : container_;
  return insert("INSERT INTO artifacts (type, name, parent) VALUES (?1, ?2, ?3)",
                {integer(type), text(name), at == 0 ? SqlValue{} : integer(at)});
}

void StoreBuilder::removeArtifact(std::int64_t artifact) {
  insert("DELETE FROM relations WHERE source = ?1 OR target = ?1", {integer(artifact)});
  insert("DELETE FROM attribute_values WHERE artifact = ?1", {integer(artifact)});
  insert("DELETE FROM images WHERE artifact = ?1", {integer(artifact)});
  insert("DELETE FROM artifacts WHERE id = ?1", {integer(artifact)});
}

void StoreBuilder::setValue(std::int64_t artifact, std::string_view name, const SqlValue &value) {
  insert("INSERT OR REPLACE INTO attribute_values VALUES (?1, ?2, ?3)",
         {integer(artifact), text(name), value});
}

void StoreBuilder::setText(std::int64_t artifact, std::string_view name, std::string_view value) {
  setValue(artifact, name, text(value));
}

void StoreBuilder::setNumber(std::int64_t artifact, std::string_view name, double number) {
  SqlValue value;
  value.kind = SqlValue::Real;
  value.real = number;
  setValue(artifact, name, value);
}

void StoreBuilder::setDate(std::int64_t artifact, std::string_view name, std::string_view date) {
  setValue(artifact, name, text(date));
}

void StoreBuilder::setBoolean(std::int64_t artifact, std::string_view name, bool value) {
  setValue(artifact, name, integer(value ? 1 : 0));
}

void StoreBuilder::relate(std::int64_t source, std::string_view relationship, std::int64_t target) {
  insert("INSERT INTO relations VALUES (?1, ?2, ?3, (SELECT COUNT(*) FROM relations WHERE source "
         "= ?1 AND name = ?2))",
         {integer(source), text(relationship), integer(target)});
}

void StoreBuilder::addImage(std::int64_t artifact, std::string_view format, std::string_view bytes,
                            std::int64_t width, std::int64_t height) {
  SqlValue data;
  data.kind = SqlValue::Blob;
  data.text = std::string(bytes);
  insert("INSERT OR REPLACE INTO images VALUES (?1, ?2, ?3, ?4, ?5)",
         {integer(artifact), text(format), data, integer(width), integer(height)});
}

void StoreBuilder::addUser(std::string_view name, std::string_view password) {
  insert("INSERT OR REPLACE INTO users VALUES (?1, ?2)",
         {text(name), text(hashPassword(password))});
}

} // namespace host::talq
