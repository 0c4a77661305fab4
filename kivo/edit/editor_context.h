// The command editors' view of the domain schemas and of the template around Word's selection:
// passes over domains, classes, relationships and attributes to fill the editors' lists and
// trees; the current objects that the enclosing OPEN, REPEAT and LIMIT commands offer a command
// placed at the selection; and the meaning of a path of names through the schema.
//
// The context evaluates nothing: it derives from the command context only to be told the
// enclosing commands, and records each one's name and class. It keeps no pending REPEAT stack of
// its own or anyone else's, so an editor run leaves nothing behind for a generation. Every
// operation that moves Word's selection puts it back, also when it fails.
#pragma once

#include "kivo/command/relationship_path.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/foundation/qx/qx_single_list.h"
#include "kivo/generation/link_context.h"

#include <cstddef>
#include <optional>
#include <vector>

class KivoAttribute;
class KivoRelationship;

// An object a command at the selection can refer to: the object of an enclosing OPEN or LIMIT,
// or the object set of an enclosing REPEAT.
struct KivoCurrentObject {
  int isCollection = 0;
  KivoString objectName;
  KivoString domainName;
  KivoString className;

  bool operator==(const KivoCurrentObject &) const = default;
};

class EditorContext : public KivoContext {
public:
  // Where resolvePath starts.
  enum PathStart { fromSourceClass = 0, fromTargetClass = 1, fromCurrentObject = 2 };

  EditorContext() = default;
  EditorContext(const EditorContext &) = delete;
  EditorContext &operator=(const EditorContext &) = delete;
  ~EditorContext() override;

  // Passes over the schema. A begin replaces the earlier pass of its kind; a next gives the
  // entry at the pass's position and moves on, or answers false when the pass is over or there
  // is none. A begin whose lookup fails leaves no pass of its kind, puts the failure in the
  // status and writes the diagnostic line to standard output.
  void beginDomains();
  bool nextDomain(KivoString &name);
  void beginClasses(const KivoString &domainName, KivoStatus &status);
  bool nextClass(KivoString &alias);
  // The unary, n-ary and subclass passes share one relationship pass.
  void beginUnaryRelationships(const KivoString &domainName, const KivoString &className,
                               KivoStatus &status);
  void beginNaryRelationships(const KivoString &domainName, const KivoString &className,
                              KivoStatus &status);
  void beginSubclassRelationships(const KivoString &domainName, const KivoString &className,
                                  KivoStatus &status);
  // With the flag, relationships to classes that have no n-ary relationships are passed over.
  bool nextRelationship(KivoString &alias, int onlyCollectionTargets);
  // Only relationships that lead to the class or one of its descendants, or into another
  // domain; every one when either name is empty, none when the class is not found.
  bool nextRelationshipTo(KivoString &alias, const KivoString &domainName,
                          const KivoString &className);
  void beginAttributes(const KivoString &domainName, const KivoString &className,
                       KivoStatus &status);
  // The alias and the value type code.
  bool nextAttribute(KivoString &alias, int &type);
  void beginConstructorAttributes(const KivoString &domainName, const KivoString &className,
                                  KivoStatus &status);
  // The name of the attribute's own class, the attribute's name, alias and kind.
  bool nextConstructorAttribute(KivoString &className, KivoString &name, KivoString &alias,
                                int &kind);

  // The path of names that resolvePath walks; it grows as far as the editors take it.
  void clearPath(std::size_t from);
  void appendPathName(const KivoString &name);
  [[nodiscard]] std::size_t getPathLength() const { return path_.size(); }

  // Walks the path from the source class, the target class or a current object (the first
  // name). Resolved to an attribute: type "Boolean", "Number", "Text" or "Graphic" and an empty
  // text; to a class: the class's domain name as text and its alias as type. The collection
  // flag tells whether the last relationship step leads to several objects. The relationships
  // walked (with the inheritance links up to where each is defined) go to the list; each
  // attribute named by the last name goes to the attribute. False when the path does not
  // resolve; nothing is reported otherwise.
  bool resolvePath(int start, KivoString &text, KivoString &type, int &isCollection,
                   KivoRelationshipPath *relationships, KivoAttribute *attribute);

  // Both names empty clears the class with an OK status.
  void setSourceClass(const KivoString &domainName, const KivoString &className,
                      KivoStatus &status);
  void setTargetClass(const KivoString &domainName, const KivoString &className,
                      KivoStatus &status);
  // An object the editor adds to every refreshed list, such as the one its own command makes;
  // not owned, null for none.
  void setExtraObject(const KivoCurrentObject *object) { extraObject_ = object; }

  // Loads the schema extensions of the domains that the template's OPEN commands name.
  void getDynamicSchema(KivoStatus &status);
  // With refresh, lists the current objects at the selection again, the nearest enclosing
  // command first; always puts the read position back at the first object.
  void resetObjects(int refresh, KivoStatus &status);
  bool nextObject(int &isCollection, KivoString &name, KivoString &domainName,
                  KivoString &className);

  // Records the enclosing command of the stored form: OPEN (kind 0), REPEAT (kind 1, a
  // collection) or LIMIT (kind 3, OMIT and OTHERWISE add nothing). True when the stored form
  // could not be decoded.
  bool establishFromLinkData(int kind, const KivoString &text, const KivoString &second,
                             KivoElement &element) override;

private:
  // A pass: a copy of a schema list and the position of the next entry.
  template <class T> struct Pass {
    QX_TUnboundedSequence<T> list;
    std::uint32_t next = 0;
  };

  // Looks up the class; on failure writes the diagnostic line with the caller's source line
  // and answers the undefined class.
  static KivoClass lookUpClass(const KivoString &domainName, const KivoString &className,
                               KivoStatus &status, int line);
  // The same, with no class and an OK status when either name is empty.
  static KivoClass classOrNone(const KivoString &domainName, const KivoString &className,
                               KivoStatus &status, int line);
  void beginRelationships(const KivoString &domainName, const KivoString &className,
                          KivoStatus &status, int line,
                          const QX_TUnboundedSequence<KivoRelationship> &(KivoClass::*list)()
                              const);
  const KivoRelationship *nextRelationshipEntry();
  bool walkPath(KivoClass current, std::size_t first, KivoString &text, KivoString &type,
                int &isCollection, KivoRelationshipPath *relationships,
                KivoAttribute *attribute) const;
  void listCurrentObjects(KivoStatus &status);

  std::optional<Pass<KivoDomain>> domains_;
  std::optional<Pass<KivoClass>> classes_;
  std::optional<Pass<KivoRelationship>> relationships_;
  std::optional<Pass<KivoAttribute>> attributes_;
  std::optional<Pass<KivoAttribute>> constructorAttributes_;
  KivoClass sourceClass_;
  KivoClass targetClass_;
  std::vector<KivoString> path_;
  QX_TSingleList<KivoCurrentObject> objects_;
  // The read position: the node of the next record.
  const QX_TSingleNode<KivoCurrentObject> *nextObject_ = nullptr;
  const KivoCurrentObject *extraObject_ = nullptr;
};
