// Sort orders of REPEAT: a list of keys, most significant first, and a unique flag. A key is an
// attribute reached along a path of superclass and unary steps, with the flags fold case (F),
// numeric (N) and reverse (R). Stored forms: ['U'] ':' key {',' key}; flags ':' domain ':'
// class ':' path ':' attribute.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_value.h"

#include <optional>

class Key {
public:
  Key(const KivoAttribute &attribute, const KivoRelationshipPath &path, bool foldCase, bool numeric,
      bool reverse);
  // Reads one key; the text is the key alone.
  Key(KivoStatus &status, const KivoString &text);
  Key(const Key &other) = default;
  Key &operator=(const Key &other) = default;
  virtual ~Key();

  virtual KivoString encode(KivoStatus &status) const;
  // The key's value for the object; the undefined value when it cannot be computed.
  KivoValue evaluate(const KivoObject &object, KivoStatus &status) const;

  KivoAttribute getAttribute() const { return attribute.value_or(KivoAttribute()); }
  const KivoRelationshipPath &getPath() const { return path; }
  bool isFoldCase() const { return foldCase; }
  bool isNumeric() const { return numeric; }
  bool isReverse() const { return reverse; }
  // Where the path starts: the first step's source, or the class defining the attribute.
  KivoClass getKeyClass() const;

private:
  std::optional<KivoAttribute> attribute;
  KivoRelationshipPath path;
  bool foldCase = false;
  bool numeric = false;
  bool reverse = false;
};

class Ordering {
public:
  Ordering() = default;
  Ordering(const QX_TSingleList<Key> &keys, bool unique) : keys(keys), unique(unique) {}
  // Reads the sort order from the whole rest of the text.
  Ordering(KivoStatus &status, const KivoString &text);

  KivoString encode(KivoStatus &status) const;
  const QX_TSingleList<Key> &getKeys() const { return keys; }
  bool isUnique() const { return unique; }
  // Sorts in place. Never fails: a key that cannot be computed for an object leaves it without
  // values from that key on, and such objects sort first. The order of equal objects is open.
  void sort(QX_TUnboundedSequence<KivoObject> &objects, KivoStatus &status) const;

private:
  QX_TSingleList<Key> keys;
  bool unique = false;
};
