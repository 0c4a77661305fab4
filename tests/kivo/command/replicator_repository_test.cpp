// REPEAT over a repository domain: the condition's terms and the class wanted go into the
// relationship's query filter, and what the filter cannot hold is applied after the query. A
// small repository domain stands for the data-source layer; a fake installs its filter.
#include "kivo/command/replicator.h"
#include "kivo/command/repository_services.h"

#include "command_fixtures.h"
#include "host/talq/query_filter_tree.h"
#include "repository_domain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kivo_test::RepositoryDomain;
using kivo_test::RepositoryItem;

// Records each relationship name it is asked about and hands out its one filter, or null when
// withFilter is cleared. The filter belongs to this object, so its address stays good for as long
// as the fixture that holds the services.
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
    // The domain is shared by the tests and outlives them, so queries left by an earlier test
    // would break the exact comparisons below.
    domain.queries.clear();
    installRepositoryServices(&services);
    const kivo_test::PlainSource project('C', "P", domain.classNamed("Project"));
    // The binding's name P has to match the source named in the command that repeat() builds, or
    // evaluation finds no project to start from.
    bindings.Push(SourceBinding(GeneralSource(project), domain.item("Project", "plan")));
  }
  // The services are a member of the fixture and die with it, so the installed pointer has to be
  // withdrawn first.
  void TearDown() override { installRepositoryServices(nullptr); }

  // Decodes the command, evaluates it over the bound project and joins the titles with spaces. The
  // status left to the caller is that of the evaluation.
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
  // The domain answers with all three items whatever the query says, so beta, a Note whose title
  // also contains an a, is dropped only by the class check made afterwards.
  EXPECT_EQ(RepositoryDomain::instance().queries,
            std::vector<std::string>{"and(and(term(Title,6,\"^.*a.*$\")),and(term(,12,\"Doc\")))"});
}

TEST_F(RepositoryRepeat, WhatTheFilterCannotHoldIsAppliedAfterTheQuery) {
  KivoStatus status;
  // Of alpha, beta and gamma the condition drops alpha and the class Doc drops the Note beta.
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
  // An empty list, unlike one holding an empty text, means that the domain was never called.
  EXPECT_TRUE(RepositoryDomain::instance().queries.empty());
}

} // namespace
