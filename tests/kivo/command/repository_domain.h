// A small repository domain for the command-model tests, standing for a data source of the
// repository layer: Project -Items-> Item; Doc and Note are Items with a Title. Every project
// holds the Doc alpha, the Note beta and the Doc gamma; the domain remembers the query texts it
// was given.
#pragma once

#include "support/objectless_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"

#include <string>
#include <vector>

namespace kivo_test {

// Carries its class and its title and nothing else, so one C++ type serves Doc and Note alike, and
// the class given to the constructor alone tells them apart.
class RepositoryItem : public KivoAbstractObject {
public:
  RepositoryItem(const KivoClass &objectClass, std::string title)
      : objectClass(objectClass), title(std::move(title)) {}
  KivoClass getClass(KivoStatus &status) override {
    status = okStatus();
    return objectClass;
  }
  KivoAbstractObject *clone() const override { return new RepositoryItem(*this); }
  // Returns the object itself whatever class is asked for, as there is no separate superclass part
  // to hand out.
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override {
    // The caller's list is emptied first, so that it ends up with the title as its one argument.
    result.Clear();
    result.Append(
        KivoAttributeValue(KivoAttribute("Title", STRING, objectClass), KivoValue(title, false)));
    status = okStatus();
    return result;
  }
  const std::string &getTitle() const { return title; }

private:
  KivoClass objectClass;
  std::string title;
};

class RepositoryDomain : public ObjectlessDomain {
public:
  // Looks the domain up by name and creates it only when that fails. The tests and the fixture
  // thus share one object with one list of queries, provided that the name Repo leads to it once
  // it has been created.
  static RepositoryDomain &instance() {
    KivoStatus status;
    const KivoDomain registered("Repo", status);
    if (status.isOk())
      return *static_cast<RepositoryDomain *>(registered.getBody());
    return *new RepositoryDomain(status);
  }

  KivoClass classNamed(const char *name) {
    KivoStatus status;
    return KivoDomain(this).getClass(name, status);
  }

  // Item has to be added before Doc and Note, whose list of superclasses holds it, and before the
  // attribute and the relationship that refer to it.
  void loadSchema() override {
    const QX_TUnboundedSequence<KivoClass> none;
    KivoClass project, item, doc, note;
    addClass(project, "Project", {}, none, nullptr);
    addClass(item, "Item", {}, none, nullptr);
    QX_TUnboundedSequence<KivoClass> items;
    items.Append(item);
    addClass(doc, "Doc", {}, items, nullptr);
    addClass(note, "Note", {}, items, nullptr);
    addAttribute("Title", item, STRING, nullptr);
    addNaryRelationship("Items", project, item, nullptr);
  }

  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                       KivoAbstractObject *object) override {
    status = okStatus();
    // Title is the one attribute in the schema, so the attribute asked for is not examined. The
    // cast relies on the domain's objects all being RepositoryItem.
    return KivoAttributeValue(attribute,
                              KivoValue(static_cast<RepositoryItem *>(object)->getTitle(), false));
  }
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &, KivoAbstractObject *, KivoString &query,
                        KivoString &) override {
    // Notes the text, even an empty one, and then ignores it: the answer is the same three items
    // for any query. Filtering seen in a test is therefore the work of the command.
    queries.push_back(query.str());
    result.Clear();
    result.Append(item("Doc", "alpha"));
    result.Append(item("Note", "beta"));
    result.Append(item("Doc", "gamma"));
    status = okStatus();
    return result;
  }

  KivoObject item(const char *className, const char *title) {
    return KivoObject(RepositoryItem(classNamed(className), title));
  }

  // Grows by one text per call and is emptied only by the tests, before they count on its
  // contents.
  std::vector<std::string> queries;

private:
  explicit RepositoryDomain(KivoStatus &status) : ObjectlessDomain(status, "Repo", 0, 0, 1) {}
};

} // namespace kivo_test
