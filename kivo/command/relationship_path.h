// Relationship paths of stored commands: the steps from an object of a start class to the object
// whose attribute a command reads, written "S=Name.U=Name". Copies of a path share its nodes.
#pragma once

#include "kivo/command/stored_form_tags.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/qx/qx_single_list.h"

using KivoRelationshipPath = QX_TSingleList<KivoRelationship>;

// Where a command looks up the superclass ('S') and unary ('U') steps of its path, and the tags
// of its two failures: a step without '=' (35) and a letter it does not allow (40).
struct KivoPathRules {
  KivoRelationshipList superclassList;
  KivoRelationshipList unaryList;
  FormTag malformedTag;
  FormTag letterTag;
};

// Reads the steps of a path field from `start` on; `last` becomes the class the path ends in.
// A failed lookup ends the path with the lookup's status.
bool decodePath(KivoStatus &status, const KivoString &field, const KivoClass &start,
                const KivoPathRules &rules, KivoRelationshipPath &path, KivoClass &last);

// The path's stored text; a step that is neither a superclass link nor a unary relationship
// gives status 40 with the tag, and `text` holds what was written before it.
bool encodePath(KivoStatus &status, const KivoRelationshipPath &path, FormTag tag,
                KivoString &text);

// The names (or aliases) of the unary steps, each followed by '.'; the readable form of a path.
KivoString unaryStepNames(const KivoRelationshipPath &path, bool aliases);

// True when every step is a superclass link or a unary relationship.
bool isPlainPath(const KivoRelationshipPath &path);

// The same shared list: the same first node (two empty paths are the same).
inline bool isSamePath(const KivoRelationshipPath &left, const KivoRelationshipPath &right) {
  return left.head == right.head;
}
