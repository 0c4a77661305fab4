// Attribute values with their types, related artifacts, and filters applied to real data.
#include "talq_fixture.h"

#include "host/com/variant_date.h"

namespace talq_test {
namespace {

// Each test writes one small plan and reads it back through the TALQ interfaces. An artifact's
// members are looked up by name and passed back to it, to GetValue for an attribute or to
// GetRelatedArtifacts for a relationship. A filter is taken from the relationship member, filled
// as text or as a tree, and handed over with that member. check turns a failing result into a
// thrown ComError, which ends a test that does not catch it.
TEST_F(TalqTest, ValuesKeepTheirTypes) {
  const Plan plan = writePlan();
  ComPtr<TALQArtifact> login = openPlanArtifact(plan.login, "Requirement");
  ComPtr<TALQArtifact> backup = openPlanArtifact(plan.backup, "Requirement");

  // A failing GetValue throws, so a returned value of any type, even VT_EMPTY, means that the call
  // succeeded.
  auto valueOf = [&](TALQArtifact *artifact, const char *name) {
    Variant value;
    check(artifact->GetValue(attribute(artifact, name).get(), value.put()), artifact);
    return value;
  };
  Variant status = valueOf(login.get(), "Status");
  // The type is asserted, not just expected: a VARIANT is a union, and reading bstrVal while
  // another member is set would follow a wrong pointer.
  ASSERT_EQ(status.vt, VT_BSTR);
  EXPECT_EQ(text(status.bstrVal), "open");
  Variant priority = valueOf(backup.get(), "Priority");
  ASSERT_EQ(priority.vt, VT_R8);
  EXPECT_EQ(priority.dblVal, 2.5);
  Variant approved = valueOf(login.get(), "Approved");
  ASSERT_EQ(approved.vt, VT_BOOL);
  EXPECT_EQ(approved.boolVal, VARIANT_TRUE);
  EXPECT_EQ(valueOf(backup.get(), "Approved").boolVal, VARIANT_FALSE);
  Variant due = valueOf(login.get(), "Due");
  ASSERT_EQ(due.vt, VT_DATE);
  SYSTEMTIME time{};
  // A DATE counts days, with the time of day as the fraction: 14:05 is 845 of 1440 minutes, about
  // 0.587. The conversion returns 0 on failure.
  ASSERT_TRUE(VariantTimeToSystemTime(due.date, &time));
  EXPECT_EQ(time.wYear, 2001);
  EXPECT_EQ(time.wMonth, 5);
  EXPECT_EQ(time.wDay, 31);
  EXPECT_EQ(time.wHour, 14);
  EXPECT_EQ(time.wMinute, 5);
  EXPECT_EQ(valueOf(backup.get(), "Due").vt, VT_EMPTY);

  // A derived type's artifact answers the members of its base type, and its own.
  ComPtr<TALQArtifact> audit = openPlanArtifact(plan.audit, "SafetyRequirement");
  Variant level;
  check(audit->GetValue(attribute(audit.get(), "Level").get(), level.put()), audit.get());
  EXPECT_EQ(text(level.bstrVal), "SIL2");
  Variant auditPriority;
  // The Priority member comes from login, an artifact of the base type, and is used on audit. A
  // member is thus not bound to the artifact that supplied it.
  check(audit->GetValue(attribute(login.get(), "Priority").get(), auditPriority.put()),
        audit.get());
  EXPECT_EQ(auditPriority.dblVal, 3.0);
}

TEST_F(TalqTest, RelatedArtifactsComeInTheirOrderAsOneObjectEach) {
  const Plan plan = writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  EXPECT_EQ(related(project.get(), "Requirements"),
            (std::vector<std::string>{"Login", "Backup", "Audit"}));
  ComPtr<TALQArtifact> login = openPlanArtifact(plan.login, "Requirement");
  EXPECT_EQ(related(login.get(), "Owner"), std::vector<std::string>{"Ann"});
  ComPtr<TALQArtifact> backup = openPlanArtifact(plan.backup, "Requirement");
  EXPECT_EQ(related(backup.get(), "Tests"), std::vector<std::string>{});

  ComPtr<TALQArtifactCollection> people;
  check(project->GetRelatedArtifacts(relationship(project.get(), "People").get(), nullptr, 0,
                                     people.put()),
        project.get());
  LONG count = 0;
  check(people->get_Count(&count), people.get());
  ASSERT_EQ(count, 2);
  ComPtr<TALQArtifact> ann;
  check(people->get_Item(Variant(LONG{0}), ann.put()), people.get());
  ComPtr<TALQArtifactCollection> owners;
  check(login->GetRelatedArtifacts(relationship(login.get(), "Owner").get(), nullptr, 0,
                                   owners.put()),
        login.get());
  ComPtr<TALQArtifact> owner;
  check(owners->get_Item(Variant(LONG{0}), owner.put()), owners.get());
  // Ann is reached by two routes, through the project's people and through the owner of Login, and
  // both must end at one object.
  EXPECT_EQ(identity(owner.get()), identity(ann.get()));
}

struct FilterRow {
  const char *filter;
  std::vector<std::string> expected;
};

// Expected names follow from the plan: Login, Backup and Audit have priorities 1, 2.5 and 3 and
// statuses open, done and open. With 2.5 as the value, operator 2 keeps only Login, 3 adds Backup
// because equal counts, and 4 leaves Audit. A change to the plan's data therefore moves many rows
// at once.
TEST_F(TalqTest, FiltersSelectRequirementsWithEachOperator) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  // An empty and() has no term to fail and selects all three, while an empty or() has none to
  // succeed. Audit appears under neither T nor F for Approved, so one row is not simply the rest
  // of the other. Operator 12 goes with an empty name and counts derived types, so "Requirement"
  // includes Audit. Login is due at 14:05, five minutes after 2:00 PM, which leaves the row with
  // that time empty.
  const FilterRow rows[] = {
      {"and()", {"Login", "Backup", "Audit"}},
      {"or()", {}},
      {"and(term(Status,0,\"open\"))", {"Login", "Audit"}},
      {"and(term(Status,1,\"open\"))", {"Backup"}},
      {"and(term(Priority,2,\"2.5\"))", {"Login"}},
      {"and(term(Priority,3,\"2.5\"))", {"Login", "Backup"}},
      {"and(term(Priority,4,\"2.5\"))", {"Audit"}},
      {"and(term(Priority,5,\"1\"))", {"Login", "Backup", "Audit"}},
      // Numbers compare as numbers, not as texts ("10" sorts before "2.5" as a text).
      {"and(term(Priority,2,\"10\"))", {"Login", "Backup", "Audit"}},
      {"and(term(Status,6,\"^.*pe.*$\"))", {"Login", "Audit"}},
      {"and(term(Status,7,\"^.*pe.*$\"))", {"Backup"}},
      {"and(term(Status,10,\"done, closed\"))", {"Backup"}},
      {"and(term(Priority,10,\"1, 3\"))", {"Login", "Audit"}},
      {"and(term(,12,\"SafetyRequirement\"))", {"Audit"}},
      {"and(term(,12,\"Requirement\"))", {"Login", "Backup", "Audit"}},
      {"and(term(Approved,0,\"T\"))", {"Login"}},
      {"and(term(Approved,0,\"F\"))", {"Backup"}},
      {"and(term(Due,4,\"2001-01-01\"))", {"Login"}},
      {"and(term(Due,2,\"5/31/2001 2:00:00 PM\"))", {}},
      {"and(term(Owner.Email,0,\"ann@example.org\"))", {"Login"}},
      {"and(term(Level,0,\"SIL2\"))", {"Audit"}},
      {"or(term(Status,0,\"done\"),and(term(Status,0,\"open\"),term(Priority,4,\"2\")))",
       {"Backup", "Audit"}},
      {"and(or(term(Priority,0,\"1\"),term(Priority,0,\"3\")),term(,12,\"Requirement\"))",
       {"Login", "Audit"}},
      // Values from templates are data, never SQL.
      {"and(term(Status,0,\"x' OR '1'='1\"))", {}},
      {"and(term(Status,0,\"open\\\" OR 1=1 --\"))", {}},
      {"and(term(Stat' OR 1=1 --,0,\"open\"))", {}},
      {"and(term(,12,\"x') OR 1=1 --\"))", {}},
      // A number term with a value that is no number matches nothing.
      {"and(term(Priority,0,\"high\"))", {}},
  };
  for (const FilterRow &row : rows)
    EXPECT_EQ(related(project.get(), "Requirements", row.filter), row.expected) << row.filter;
}

TEST_F(TalqTest, AFilterIsBuiltWithGroupsAndTermsAndReadBackAsText) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQRelationshipMember> requirements = relationship(project.get(), "Requirements");
  ComPtr<TALQFilter> filter;
  check(requirements->get_Filter(filter.put()), requirements.get());
  ComPtr<TALQFilter> either, dropped;
  // The 1 makes this group an or(...), as the text below shows; the root is an and(...) without
  // being asked.
  check(filter->AddGroup(1, either.put()), filter.get());
  ComPtr<IUnknown> term;
  check(either->AddTerm(Bstr(u"Status").get(), 0, Variant(u"done"), term.put()), either.get());
  check(either->AddTerm(Bstr(u"Priority").get(), 4, Variant(u"2"), term.put()), either.get());
  check(filter->AddGroup(0, dropped.put()), filter.get());
  check(dropped->AddTerm(Bstr(u"Status").get(), 0, Variant(u"nothing"), term.put()), dropped.get());
  check(filter->RemoveGroup(dropped.get()), filter.get());
  // A group taken out stays a harmless, detached handle.
  check(dropped->AddTerm(Bstr(u"Status").get(), 0, Variant(u"still nothing"), term.put()),
        dropped.get());
  Bstr filterText;
  check(filter->get_Text(filterText.put()), filter.get());
  EXPECT_EQ(filterText.utf8(), "and(or(term(Status,0,\"done\"),term(Priority,4,\"2\")))");
  // The group was already taken out above, so it is no longer a child of this filter and a second
  // removal is refused.
  EXPECT_EQ(filter->RemoveGroup(dropped.get()), E_INVALIDARG);

  ComPtr<TALQArtifactCollection> found;
  check(project->GetRelatedArtifacts(requirements.get(), filter.get(), 0, found.put()),
        project.get());
  LONG count = 0;
  check(found->get_Count(&count), found.get());
  // Backup is done and has priority 2.5, so both terms select it, yet it counts once; Audit comes
  // in by its priority 3 alone.
  EXPECT_EQ(count, 2);

  // Each filter the member hands out starts empty.
  ComPtr<TALQFilter> fresh;
  check(requirements->get_Filter(fresh.put()), requirements.get());
  check(fresh->get_Text(filterText.put()), fresh.get());
  EXPECT_EQ(filterText.utf8(), "and()");
}

// The second query belongs to the relationship member and is not passed to the call; the filter
// is. Status open leaves Login and Audit, and the class test then leaves Audit, so both have to
// hold.
TEST_F(TalqTest, TheSecondQueryNarrowsTheFilteredArtifacts) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQRelationshipMember> requirements = relationship(project.get(), "Requirements");
  ComPtr<TALQSecondQuery> second;
  check(requirements->get_SecondQuery(second.put()), requirements.get());
  check(second->put_Text(Bstr(u"and(term(,12,\"SafetyRequirement\"))").get()), second.get());
  ComPtr<TALQFilter> filter;
  check(requirements->get_Filter(filter.put()), requirements.get());
  check(filter->put_Text(Bstr(u"and(term(Status,0,\"open\"))").get()), filter.get());
  ComPtr<TALQArtifactCollection> found;
  check(project->GetRelatedArtifacts(requirements.get(), filter.get(), 0, found.put()),
        project.get());
  LONG count = 0;
  check(found->get_Count(&count), found.get());
  ASSERT_EQ(count, 1);
  ComPtr<TALQArtifact> audit;
  check(found->get_Item(Variant(LONG{0}), audit.put()), found.get());
  EXPECT_EQ(nameOf(audit.get()), "Audit");
}

// Faults come in two stages. A text that cannot be parsed is refused by put_Text with
// E_INVALIDARG; one that parses but cannot be carried out is accepted there and fails with E_FAIL
// when the related artifacts are asked for.
TEST_F(TalqTest, BadFilterTextsAndPatternsAreRefusedWithTheirReason) {
  writePlan();
  ComPtr<TALQArtifact> project = open("Holmex|Path=plan.talq|Project|");
  ComPtr<TALQRelationshipMember> requirements = relationship(project.get(), "Requirements");
  ComPtr<TALQFilter> filter;
  check(requirements->get_Filter(filter.put()), requirements.get());
  struct Row {
    const char *text;
    const char *description;
  };
  // Offsets count from 0 and point to where parsing stopped: in and(term(Status,x the x is at 16,
  // and for a missing quote it is the end of the text, 25.
  const Row rows[] = {
      {"and(", "The filter text is not valid at offset 4: \"and(\", \"or(\" or \"term(\" "
               "expected."},
      {"term(Status,0,\"open\")", "A filter text is a group: \"and(...)\" or \"or(...)\"."},
      {"and(term(Status,x,\"open\"))",
       "The filter text is not valid at offset 16: an operator number expected."},
      {"and(term(Status,0,\"open))", "The filter text is not valid at offset 25: '\"' expected."},
      {"and() and()", "The filter text is not valid at offset 5: text after the filter."},
  };
  for (const Row &row : rows) {
    try {
      check(filter->put_Text(Bstr::fromUtf8(row.text).get()), filter.get());
      ADD_FAILURE() << row.text;
    } catch (const ComError &error) {
      EXPECT_EQ(error.Error(), E_INVALIDARG) << row.text;
      EXPECT_EQ(utf8FromUtf16(error.Description()), row.description) << row.text;
    }
  }
  std::string deep;
  for (int i = 0; i < 100; ++i)
    deep += "and(";
  EXPECT_EQ(filter->put_Text(Bstr::fromUtf8(deep).get()), E_INVALIDARG);

  // The first pair names its type so that the loop can deduce what the list holds; the other two
  // braces are then converted to it.
  for (const auto &[text, description] :
       {std::pair<const char *, const char *>{
            "and(term(Status,6,\"(open\"))",
            "The repository file \"%s\" cannot be read: \"(open\" is not a valid regular "
            "expression."},
        {"and(term(Status,9,\"open\"))", "The filter uses the unknown operator 9."},
        {"and(term(Status,12,\"Requirement\"))",
         "A class test of the filter names an attribute (\"Status\")."}}) {
    // This check stands outside the try, so a text refused already by the parser would fail the
    // test rather than pass as the expected error.
    check(filter->put_Text(Bstr::fromUtf8(text).get()), filter.get());
    ComPtr<TALQArtifactCollection> found;
    try {
      check(project->GetRelatedArtifacts(requirements.get(), filter.get(), 0, found.put()),
            project.get());
      ADD_FAILURE() << text;
    } catch (const ComError &error) {
      std::string expected = description;
      if (const auto at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, holmexFile("plan.talq"));
      EXPECT_EQ(error.Error(), E_FAIL) << text;
      EXPECT_EQ(utf8FromUtf16(error.Description()), expected) << text;
    }
  }
}

} // namespace
} // namespace talq_test
