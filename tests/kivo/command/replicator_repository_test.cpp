// REPEAT over a repository domain: the condition's terms and the class wanted go into the
// relationship's query filter, and what the filter cannot hold is applied after the query. A
// small repository domain stands for the data-source layer; a fake installs its filter.
#include "kivo/command/replicator.h"
#include "kivo/command/repository_services.h"

#include "command_fixtures.h"
#include "host/talq/query_filter_tree.h"
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RepositoryItem : public KivoAbstractObject {
public:
  RepositoryItem(const KivoClass &objectClass, std::string title)
      : objectClass(objectClass), title(std::move(title)) {}
  KivoClass getClass(KivoStatus &status) override {
    status = okStatus();
    return objectClass;
  }
  KivoAbstractObject *clone() const override { return new RepositoryItem(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override {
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

// Project -Items-> Item; Doc and Note are Items with a Title. Every project holds the Doc alpha,
// the Note beta and the Doc gamma; the domain remembers the query text it was given.
class RepositoryDomain : public KivoAbstractDomain {
public:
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

  QX_TUnboundedSequence<KivoObject> getSelectedObjects(KivoStatus &, KivoString &) override {
    return {};
  }
  KivoObject getSelectedObject(KivoStatus &, const KivoClass &, const KivoString &) override {
    return {};
  }
  KivoObject makeObject(KivoStatus &, const KivoClass &,
                        const QX_TUnboundedSequence<KivoAttributeValue> &, int) override {
    return {};
  }
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &, const KivoAttribute &,
                                              const KivoGraphic &, KivoAbstractObject *) override {
    return {};
  }
  KivoAttributeValue getAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                       KivoAbstractObject *object) override {
    status = okStatus();
    return KivoAttributeValue(attribute,
                              KivoValue(static_cast<RepositoryItem *>(object)->getTitle(), false));
  }
  KivoObject getUnaryRelatedObject(KivoStatus &, const KivoRelationship &,
                                   KivoAbstractObject *) override {
    return {};
  }
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(KivoStatus &status, QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &, KivoAbstractObject *, KivoString &query,
                        KivoString &) override {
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

  std::vector<std::string> queries;

private:
  explicit RepositoryDomain(KivoStatus &status) : KivoAbstractDomain(status, "Repo", 0, 0, 1) {}
};

class FilterServices : public KivoRepositoryServices {
public:
  host::talq::QueryFilter *getTALQRelationshipFilter(host::com::IUnknown *,
                                                     const KivoString &name) override {
    relationships.push_back(name.str());
    return withFilter ? &filter : nullptr;
  }
  bool withFilter = true;
  host::talq::QueryFilterTree filter;
  std::vector<std::string> relationships;
};

class RepositoryRepeat : public testing::Test {
protected:
  void SetUp() override {
    RepositoryDomain &domain = RepositoryDomain::instance();
    domain.queries.clear();
    installRepositoryServices(&services);
    const kivo_test::PlainSource project('C', "P", domain.classNamed("Project"));
    bindings.Push(SourceBinding(GeneralSource(project), domain.item("Project", "plan")));
  }
  void TearDown() override { installRepositoryServices(nullptr); }

  std::string repeat(const std::string &condition, KivoStatus &status) {
    Replicator command(status, "R:Docs:Repo:Doc:P:Repo:Project:N=Items:" + condition);
    EXPECT_TRUE(status.isOk()) << condition << ": " << status.getMessage();
    const QX_TUnboundedSequence<KivoObject> objects = command.evaluate(status, bindings, 1);
    std::string titles;
    for (std::uint32_t index = 0; index < objects.Length(); ++index) {
      titles += titles.empty() ? "" : " ";
      titles += static_cast<RepositoryItem *>(objects[index].getBody())->getTitle();
    }
    return titles;
  }

  FilterServices services;
  KivoBindingStack bindings;
};

TEST_F(RepositoryRepeat, TermsGoIntoTheQueryAndTheConditionStillFilters) {
  KivoStatus status;
  EXPECT_EQ(repeat("=~A:Repo:Item::Title:Sa", status), "alpha gamma");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(services.relationships, std::vector<std::string>{"Items"});
  EXPECT_EQ(RepositoryDomain::instance().queries,
            std::vector<std::string>{"and(and(term(Title,6,\"^.*a.*$\")),and(term(,12,\"Doc\")))"});
}

TEST_F(RepositoryRepeat, WhatTheFilterCannotHoldIsAppliedAfterTheQuery) {
  KivoStatus status;
  EXPECT_EQ(repeat("N==A:Repo:Item::Title:Salpha", status), "gamma");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // The query runs without a text; class and condition are applied to its answer.
  EXPECT_EQ(RepositoryDomain::instance().queries, std::vector<std::string>{""});
}

TEST_F(RepositoryRepeat, WithoutAFilterTheConditionIsAppliedLocally) {
  services.withFilter = false;
  KivoStatus status;
  EXPECT_EQ(repeat("==A:Repo:Item::Title:Sgamma", status), "gamma");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(RepositoryDomain::instance().queries, std::vector<std::string>{""});
}

TEST_F(RepositoryRepeat, AConditionKnownFalseAsksNothing) {
  KivoStatus status;
  EXPECT_EQ(repeat("==T:F", status), "");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_TRUE(RepositoryDomain::instance().queries.empty());
}

} // namespace
