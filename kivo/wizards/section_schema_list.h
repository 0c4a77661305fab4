// KivoSectionSchemaList: the entries the Section Wizard's schema list shows at one level: the
// classes that can be opened, or the attributes and relationships of a class reached from a
// source along a path of unary relationships, led by the way back one level. It also resolves
// the dotted paths of picked entries into the attribute or relationship and the relationship
// path that the commands made from them store.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_string.h"

#include <list>
#include <memory>
#include <vector>

class KivoDomain;

// The kinds of schema entries; picking one makes the command of the same node kind (0, 1, 3) or
// moves the navigation (11, 12).
enum KivoSchemaEntryKind : int {
  kSchemaOpenableClass = 0,
  kSchemaAttribute = 1,
  kSchemaNaryRelationship = 3,
  kSchemaUnaryRelationship = 11,
  kSchemaGoBack = 12,
};

struct KivoSectionSchemaEntry {
  // The aliases of an openable class and its domain; empty for the other kinds.
  KivoString className;
  KivoString domainName;
  KivoString text;
  int kind = kSchemaAttribute;
};

class KivoSectionSchemaList {
public:
  using EntryList = std::list<std::unique_ptr<KivoSectionSchemaEntry>>;

  KivoSectionSchemaList();
  KivoSectionSchemaList(const KivoSectionSchemaList &) = delete;
  KivoSectionSchemaList &operator=(const KivoSectionSchemaList &) = delete;
  ~KivoSectionSchemaList();

  // The openable classes for the undefined class, else the level the path names lead to from
  // the class (the class itself for no names); the cursor is put on the first entry. Answers 1.
  int build(const KivoClass &objectClass, const std::vector<KivoString> &pathNames);
  // The entry at the cursor, which moves on; null at the end.
  KivoSectionSchemaEntry *nextEntry();

  // The attributes a DISPLAY can show, then the unary and the n-ary relationships.
  void listClassEntries(const KivoClass &objectClass);
  // The way back to the level one step up, then the entries of the class the names lead to;
  // a name that matches no unary relationship is stepped over.
  void listPathLevel(const KivoClass &objectClass, const std::vector<KivoString> &pathNames);
  // One class of each domain of the registry first, then the other classes, domain by domain.
  void listOpenableClasses();

  // The attribute at the end of the unary relationships from the start class, and the path to
  // it with the superclass links before each relationship. False after message 40036 when the
  // class reached has no attribute of that name that a DISPLAY can show.
  bool resolveAttributePath(const KivoClass &start, const KivoString &attributeName,
                            const std::vector<KivoString> &relationshipNames,
                            KivoAttribute &attribute, KivoRelationshipPath &path);
  // The n-ary relationship named last, reached through the unary ones before it: its target
  // class and the path ending in it. False after message 40037 when there is none.
  bool resolveRelationshipPath(const KivoClass &start,
                               const std::vector<KivoString> &relationshipNames,
                               KivoClass &target, KivoRelationshipPath &path);

  [[nodiscard]] const EntryList &entries() const { return entries_; }
  // Whether the entry is one of those listed now.
  [[nodiscard]] bool holds(const KivoSectionSchemaEntry *entry) const;

private:
  void append(KivoString text, int kind, KivoString domainName = {},
              KivoString className = {});
  void appendOpenable(const KivoDomain &domain, const KivoClass &candidate);
  // One step along the unary relationship named: the path gets the superclass links and the
  // relationship, and the class becomes its target. False, with nothing changed, for no match.
  static bool followUnary(KivoClass &current, const KivoString &name,
                          KivoRelationshipPath &path);

  EntryList entries_;
  EntryList::iterator cursor_;
};
