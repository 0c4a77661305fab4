// One repository container opened for reading: its facts, types, members, artifacts, values,
// relations, images and users, read from its SQLite file on every request, so that changes
// made meanwhile by any writer are seen. Failures raise StoreError with a description.
#pragma once

#include "host/talq/data_sources.h"
#include "host/talq/sqlite_statement.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::talq {

struct FilterNode;

struct TypeRow {
  std::int64_t id = 0;
  std::string name;
  std::optional<std::int64_t> parent;
  std::string viewer; // the attribute naming the document a viewer opens; empty when none
};

struct AttributeRow {
  std::string name;
  std::string valueType;
};

struct RelationshipRow {
  std::string name;
  std::int64_t cardinality = 0;
  std::int64_t targetType = 0;
};

struct ArtifactRow {
  std::int64_t id = 0;
  std::int64_t type = 0;
  std::string name;
  std::optional<std::int64_t> parent;
};

struct ImageRow {
  std::string format;
  std::string data;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

struct Revisions {
  std::int64_t data = 0;
  std::int64_t schema = 0;
  bool operator==(const Revisions &) const = default;
};

class Store {
public:
  // Opens the container file of the kind; a missing file, a file that is no SQLite database
  // or a database of another format or kind raises StoreError.
  Store(const DataSourceKind &kind, const std::string &path);

  const DataSourceKind &kind() const { return kind_; }
  const std::string &path() const { return connection_.path(); }

  Revisions revisions();
  bool needsLogin();
  bool loginMatches(const std::string &user, const std::string &password);

  std::vector<TypeRow> types();
  std::optional<TypeRow> typeById(std::int64_t id);
  std::optional<TypeRow> typeByName(const std::string &name);
  std::vector<AttributeRow> attributeMembers(std::int64_t type);
  std::vector<RelationshipRow> relationshipMembers(std::int64_t type);
  std::vector<std::string> imageFormats(std::int64_t type);
  // The value type of the attribute as the type or its nearest base type declares it; empty
  // when none does.
  std::string valueTypeOf(std::int64_t type, const std::string &attribute);

  std::optional<ArtifactRow> artifactById(std::int64_t id);
  // The first artifact (by id) of the type or a type derived from it with that name.
  std::optional<ArtifactRow> artifactByName(std::int64_t type, const std::string &name);
  // The top artifact of the container's type; nothing for a kind without containers.
  std::optional<ArtifactRow> containerArtifact();
  std::optional<SqlValue> attributeValue(std::int64_t artifact, const std::string &name);
  // The targets of the source's relation of that name that pass the filter, in their order.
  std::vector<std::int64_t> related(std::int64_t source, const std::string &relationship,
                                    const FilterNode *filter);
  std::optional<ImageRow> image(std::int64_t artifact, const std::string &format);
  std::optional<ImageRow> firstImage(std::int64_t artifact);

  const SqliteConnection &connection() const { return connection_; }

private:
  std::string fact(const char *key);

  const DataSourceKind &kind_;
  SqliteConnection connection_;
};

} // namespace host::talq
