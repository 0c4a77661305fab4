// The stored form of one repository container: a SQLite database whose tables hold the
// container's artifact types with their members, the artifacts with their values, relations and
// images, and the users allowed in. The store reads it, the builder writes it.
//
//   repository         key/value facts: "format" = "kivo-talq", "version" = "1",
//                      "data_source" (Holmex, Fennmark, Lirra, QMV, Kelbrook), "container_type"
//                      (the type of the top artifact, empty for QMV), and the two change counters
//                      "revision" (artifacts, values, relations, images) and "schema_revision"
//                      (types and members), which triggers keep, whoever writes.
//   artifact_types     id, name (unique), parent_type (base type or NULL), viewer (name of the
//                      attribute holding the document a viewer opens, or NULL)
//   attribute_members  type, name, value_type: 'text', 'number', 'date' ("YYYY-MM-DD HH:MM:SS"),
//                      'boolean' (0 or 1)
//   relationship_members type, name, cardinality (0 unary, 1 n-ary), target_type
//   image_formats      type, name ("WMF", "PNG", "BMP" ...), position
//   artifacts          id, type, name, parent (the containing artifact, NULL at the top)
//   attribute_values   artifact, name, value (stored as its value type says)
//   relations          source, name (a relationship member of the source's type), target,
//                      position (order of the targets)
//   images             artifact, format, data (the file's bytes), width and height
//                      (thousandths of an inch)
//   users              name, password_hash (a salted Argon2id hash string, never the password)
#pragma once

namespace host::talq {

inline constexpr char kStoreFormat[] = "kivo-talq";
inline constexpr char kStoreVersion[] = "1";

// The statements that make an empty store.
extern const char *const kStoreSchema;

} // namespace host::talq
