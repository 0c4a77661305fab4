/*
 * Prints the loaded domain model as plain text through callbacks supplied by the caller.
 * ListSchema picks one of three listings by which names are null, and wraps the write callback and
 * its context in a Writer that the helpers share. A class listing collects the rows of a section
 * before writing them, since the column width depends on all the names. A failed lookup goes to
 * the tell callback with the status message, and nothing is written.
 */
#include "kivo/shell/schema_listing.h"

#include "kivo/command/connector.h"
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/kivo_status.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Writer = std::function<void(const std::string &)>;

// The names a stored form may use besides the item's own.
template <class Item> std::string otherNames(const Item &item) {
  // Each part brings its own leading comma, so the result can be put straight after a name and is
  // empty when there is nothing to add.
  std::string names;
  if (item.hasAlias())
    names += ", alias " + item.getAlias().str();
  if (item.hasAka())
    names += ", aka " + item.getAka().str();
  return names;
}

// Same form as otherNames, but a domain's alias and aka count as present when their stored texts
// are not empty.
std::string domainNames(const KivoAbstractDomain &domain) {
  std::string names = domain.getName().str();
  if (!domain.getStoredAlias().isEmpty())
    names += ", alias " + domain.getStoredAlias().str();
  if (!domain.getStoredAka().isEmpty())
    names += ", aka " + domain.getStoredAka().str();
  return names;
}

const char *typeName(int type) {
  switch (type) {
  case BOOLEAN:
    return "boolean";
  case NUMBER:
    return "number";
  case STRING:
    return "string";
  case FILENAME:
    return "filename";
  case GRAPHIC:
    return "graphic";
  case ANYTEXT:
    return "anytext";
  // A type value without a case of its own is still listed, as "undefined".
  default:
    return "undefined";
  }
}

// One member a line: its name padded to the section's widest, then what it is.
struct Row {
  std::string name;
  std::string what;
};

void writeSection(const Writer &write, const char *title, const std::vector<Row> &rows) {
  write(std::string(title) + ":\n");
  // An empty section keeps its title and says "none", so the reader sees that it was looked at.
  if (rows.empty()) {
    write("  none\n");
    return;
  }
  // For the names "Id" and "Title" the width is 5, so "Id" is followed by 5 spaces and "Title" by
  // 2, and both descriptions start in the same column. The width is the largest size among these
  // same rows, so the unsigned subtraction cannot go below zero.
  std::size_t width = 0;
  for (const Row &row : rows)
    width = std::max(width, row.name.size());
  for (const Row &row : rows)
    write("  " + row.name + std::string(width - row.name.size() + 2, ' ') + row.what + "\n");
}

// "(of Base)" for a member the class inherits: a path reaches it through an S= step first.
std::string inheritedFrom(const KivoClass &owner, const KivoClass &listed) {
  // The leading spaces are part of the result, so callers append it directly: an inherited text
  // attribute reads "string  (of Base)", a class's own just "string".
  return owner == listed ? std::string() : "  (of " + owner.getName().str() + ")";
}

// Gives "A, B" for two superclasses and an empty text for none, which the callers test to leave
// out the "from" part.
std::string superclassNames(const KivoClass &listed) {
  const QX_TUnboundedSequence<KivoRelationship> &links = listed.getSuperclassRelationships();
  std::string names;
  for (std::uint32_t index = 0; index < links.Length(); ++index)
    names += (index == 0 ? "" : ", ") + links[index].getTargetClass().getName().str();
  return names;
}

void writeClasses(const Writer &write, KivoAbstractDomain &domain) {
  const QX_TUnboundedSequence<KivoClass> &classes = domain.getClasses();
  for (std::uint32_t index = 0; index < classes.Length(); ++index) {
    const KivoClass &listed = classes[index];
    const std::string superclasses = superclassNames(listed);
    write(listed.getName().str() + otherNames(listed) +
          (superclasses.empty() ? "" : " (from " + superclasses + ")") + "\n");
  }
}

// Appends to the rows it is given and does not clear them, so unary and n-ary relationships end up
// in one section with one column width.
void addRelationships(std::vector<Row> &rows, const KivoClass &listed, const char *kind,
                      const QX_TUnboundedSequence<KivoRelationship> &relationships) {
  for (std::uint32_t index = 0; index < relationships.Length(); ++index) {
    const KivoRelationship &relationship = relationships[index];
    // The source class is the one that declares the relationship, so a row reads "unary -> Target
    // (of Base)" when the listed class only inherits it.
    rows.push_back({relationship.getName().str() + otherNames(relationship),
                    std::string(kind) + " -> " + relationship.getTargetClass().getName().str() +
                        inheritedFrom(relationship.getSourceClass(), listed)});
  }
}

void writeClass(const Writer &write, KivoAbstractDomain &domain, const KivoClass &listed) {
  const std::string superclasses = superclassNames(listed);
  write("class " + listed.getName().str() + otherNames(listed) + " of domain " +
        domain.getName().str() + (superclasses.empty() ? "" : ", from " + superclasses) + "\n");
  // One vector serves all three sections. It must be cleared after each is written, or the rows of
  // one section would show up again in the next.
  std::vector<Row> rows;
  const QX_TUnboundedSequence<KivoAttribute> &arguments = Connector::getArgumentAttributes(listed);
  for (std::uint32_t index = 0; index < arguments.Length(); ++index)
    rows.push_back({arguments[index].getName().str() + otherNames(arguments[index]),
                    typeName(arguments[index].getType())});
  writeSection(write, "constructor arguments", rows);
  rows.clear();
  const QX_TUnboundedSequence<KivoAttribute> &attributes = listed.getAttributes();
  for (std::uint32_t index = 0; index < attributes.Length(); ++index) {
    const KivoAttribute &attribute = attributes[index];
    rows.push_back({attribute.getName().str() + otherNames(attribute),
                    typeName(attribute.getType()) + inheritedFrom(attribute.getClass(), listed)});
  }
  writeSection(write, "attributes", rows);
  rows.clear();
  addRelationships(rows, listed, "unary", listed.getUnaryRelationships());
  addRelationships(rows, listed, "n-ary", listed.getNaryRelationships());
  writeSection(write, "relationships", rows);
}

// A repository domain knows only its container class until an OPEN names a container: the
// listing says where the other classes come from and where a person sees them.
void writeRepositoryNote(const Writer &write, KivoAbstractDomain &domain) {
  if (domain.isRepository() == 0)
    return;
  // A repository whose container could not be read has no class at all: the log says why.
  const QX_TUnboundedSequence<KivoClass> &classes = domain.getClasses();
  if (classes.Length() == 0)
    return;
  // The first class is taken as the container, which is why the empty list had to be ruled out
  // above.
  const QX_TUnboundedSequence<KivoAttribute> &arguments =
      Connector::getArgumentAttributes(classes[0]);
  // For domain D, class C and first argument A this gives "C:Name:D:C:A=..."; a class without
  // arguments shows the word "Argument" in A's place.
  const std::string open =
      "C:Name:" + domain.getName().str() + ":" + classes[0].getName().str() + ":" +
      (arguments.Length() > 0 ? arguments[0].getName().str() : std::string("Argument")) + "=...";
  write(domain.getName().str() +
        " is a repository domain: its other classes are the artifact types of the container an "
        "OPEN names (" +
        open +
        "), read when a run or an editor meets that OPEN. Add Command's REPEAT and DISPLAY "
        "dialogs on a template that holds it (kivo menu 8 Plan.docx) list them with their "
        "attributes, which are all texts.\n");
}

} // namespace

extern "C" short ListSchema(const char *domainName, const char *className,
                            void (*write)(void *context, const char *line),
                            void (*tell)(void *context, const char *reason), void *context) {
  // The pointer passed to the callback is valid only during the call, so a callback that keeps the
  // line must copy it.
  const Writer writer = [write, context](const std::string &line) { write(context, line.c_str()); };
  KivoDomainRegistry &registry = KivoDomainRegistry::instance();
  // A null domain name decides the listing alone: className is not looked at.
  if (domainName == nullptr) {
    const QX_TUnboundedSequence<KivoDomain> &domains = registry.getList(0);
    for (std::uint32_t index = 0; index < domains.Length(); ++index)
      writer(domainNames(*domains[index].getBody()) + "\n");
    return kSchemaListed;
  }
  KivoStatus status;
  KivoAbstractDomain *domain = registry.findDomain(status, KivoString(domainName));
  // A null pointer counts as not found even when the status is good, because the domain is
  // dereferenced below.
  if (!status.isOk() || domain == nullptr) {
    tell(context, status.getMessage().str().c_str());
    return kSchemaNoSuchDomain;
  }
  if (className == nullptr) {
    writeClasses(writer, *domain);
    writeRepositoryNote(writer, *domain);
    return kSchemaListed;
  }
  // Filled in by getClass, and used only after the status has been tested.
  KivoClass listed;
  domain->getClass(listed, status, KivoString(className));
  if (!status.isOk()) {
    tell(context, status.getMessage().str().c_str());
    return kSchemaNoSuchClass;
  }
  writeClass(writer, *domain, listed);
  // The note follows a single class too, since the reader may be looking for classes that appear
  // only once a container is opened.
  writeRepositoryNote(writer, *domain);
  return kSchemaListed;
}
