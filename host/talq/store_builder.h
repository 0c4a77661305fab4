// Writes repository containers: a new store of a data source with its top artifact, then types,
// members, artifacts, values, relations, images and users. Tests make their fixtures with it,
// and the sample repository is made with it. Every call is written at once, so sessions that
// have the store open see the change.
#pragma once

#include "host/talq/sqlite_statement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host::talq {

class StoreBuilder {
public:
  // A new store at the path (an existing file is replaced) for the data source; for kinds with
  // containers it holds the container type and one top artifact of that name.
  static StoreBuilder create(const std::string &path, std::string_view dataSource,
                             std::string_view containerName = "Container");
  // An existing store, to change it.
  static StoreBuilder open(const std::string &path);

  std::int64_t containerType() const { return containerType_; }
  std::int64_t container() const { return container_; }

  std::int64_t addType(std::string_view name, std::optional<std::int64_t> parent = {},
                       std::string_view viewerAttribute = {});
  // valueType: "text", "number", "date" or "boolean".
  void addAttribute(std::int64_t type, std::string_view name, std::string_view valueType);
  void addRelationship(std::int64_t type, std::string_view name, int cardinality,
                       std::int64_t targetType);
  void addImageFormat(std::int64_t type, std::string_view name);

  // Below the container unless a parent is given (0: at the top).
  std::int64_t addArtifact(std::int64_t type, std::string_view name,
                           std::optional<std::int64_t> parent = {});
  void removeArtifact(std::int64_t artifact);
  void setText(std::int64_t artifact, std::string_view name, std::string_view text);
  void setNumber(std::int64_t artifact, std::string_view name, double number);
  // "YYYY-MM-DD HH:MM:SS"
  void setDate(std::int64_t artifact, std::string_view name, std::string_view date);
  void setBoolean(std::int64_t artifact, std::string_view name, bool value);
  // Appends the target to the source's relation of that name.
  void relate(std::int64_t source, std::string_view relationship, std::int64_t target);
  // width and height in thousandths of an inch.
  void addImage(std::int64_t artifact, std::string_view format, std::string_view bytes,
                std::int64_t width, std::int64_t height);
  // Keeps a salted hash of the password, never the password.
  void addUser(std::string_view name, std::string_view password);

private:
  explicit StoreBuilder(const std::string &path, bool created);
  void setValue(std::int64_t artifact, std::string_view name, const SqlValue &value);
  std::int64_t insert(const char *sql, std::initializer_list<SqlValue> values);

  std::unique_ptr<SqliteConnection> connection_;
  std::int64_t containerType_ = 0;
  std::int64_t container_ = 0;
};

} // namespace host::talq
