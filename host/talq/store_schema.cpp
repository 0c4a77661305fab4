/*
 * Holds the SQL that turns an empty SQLite database into a store, as one string of many
 * statements, so it has to be run to its end: preparing it once would compile just the first.
 * Tables and indexes come first, then the two counter rows, then the triggers that raise those
 * counters. A trigger runs in the transaction of the change that fired it, so a rollback takes the
 * count back too. None of the statements says IF NOT EXISTS, so a second run on the same database
 * fails.
 */
#include "host/talq/store_schema.h"

namespace host::talq {

// The counter rows must exist before the first write, since an UPDATE that finds no row silently
// changes nothing. Triggers fire once per row: three artifacts inserted take 'revision' from '0'
// to '3', the sum being turned back to text by the column's type. attribute_values.value has no
// declared type, so it keeps the type it was bound with. Artifact names may repeat within a type,
// and the same relation may be stored twice, as neither index is unique. SQLite checks REFERENCES
// only with foreign key enforcement on; then an artifact's dependent rows must be deleted first.
const char *const kStoreSchema = R"sql(
CREATE TABLE repository (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE artifact_types (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  parent_type INTEGER REFERENCES artifact_types(id),
  viewer TEXT);
CREATE TABLE attribute_members (
  type INTEGER NOT NULL REFERENCES artifact_types(id),
  name TEXT NOT NULL,
  value_type TEXT NOT NULL CHECK (value_type IN ('text', 'number', 'date', 'boolean')),
  PRIMARY KEY (type, name));
CREATE TABLE relationship_members (
  type INTEGER NOT NULL REFERENCES artifact_types(id),
  name TEXT NOT NULL,
  cardinality INTEGER NOT NULL,
  target_type INTEGER NOT NULL REFERENCES artifact_types(id),
  PRIMARY KEY (type, name));
CREATE TABLE image_formats (
  type INTEGER NOT NULL REFERENCES artifact_types(id),
  name TEXT NOT NULL,
  position INTEGER NOT NULL,
  PRIMARY KEY (type, name));
CREATE TABLE artifacts (
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL REFERENCES artifact_types(id),
  name TEXT NOT NULL,
  parent INTEGER REFERENCES artifacts(id));
CREATE INDEX artifacts_by_name ON artifacts(type, name);
CREATE TABLE attribute_values (
  artifact INTEGER NOT NULL REFERENCES artifacts(id),
  name TEXT NOT NULL,
  value,
  PRIMARY KEY (artifact, name));
CREATE TABLE relations (
  source INTEGER NOT NULL REFERENCES artifacts(id),
  name TEXT NOT NULL,
  target INTEGER NOT NULL REFERENCES artifacts(id),
  position INTEGER NOT NULL);
CREATE INDEX relations_by_source ON relations(source, name, position);
CREATE TABLE images (
  artifact INTEGER NOT NULL REFERENCES artifacts(id),
  format TEXT NOT NULL,
  data BLOB NOT NULL,
  width INTEGER NOT NULL,
  height INTEGER NOT NULL,
  PRIMARY KEY (artifact, format));
CREATE TABLE users (name TEXT PRIMARY KEY, password_hash TEXT NOT NULL);
INSERT INTO repository VALUES ('revision', '0'), ('schema_revision', '0');
)sql"
                                 // One trigger per table and change: a change counter moves
                                 // whoever writes, so open sessions see the change.
                                 R"sql(
CREATE TRIGGER types_added AFTER INSERT ON artifact_types BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER types_changed AFTER UPDATE ON artifact_types BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER types_removed AFTER DELETE ON artifact_types BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER attributes_added AFTER INSERT ON attribute_members BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER attributes_removed AFTER DELETE ON attribute_members BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER relationships_added AFTER INSERT ON relationship_members BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER relationships_removed AFTER DELETE ON relationship_members BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'schema_revision'; END;
CREATE TRIGGER artifacts_added AFTER INSERT ON artifacts BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER artifacts_changed AFTER UPDATE ON artifacts BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER artifacts_removed AFTER DELETE ON artifacts BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER values_added AFTER INSERT ON attribute_values BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER values_changed AFTER UPDATE ON attribute_values BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER values_removed AFTER DELETE ON attribute_values BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER relations_added AFTER INSERT ON relations BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER relations_removed AFTER DELETE ON relations BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER images_added AFTER INSERT ON images BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
CREATE TRIGGER images_removed AFTER DELETE ON images BEGIN
  UPDATE repository SET value = value + 1 WHERE key = 'revision'; END;
)sql";

} // namespace host::talq
