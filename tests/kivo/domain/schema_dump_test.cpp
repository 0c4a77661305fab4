// The schema dump of the log, exactly as written.
#include "fake_remote_domain.h"
#include "test_domain.h"

#include <gtest/gtest.h>

namespace {

// The dump takes no arguments: it finds the domains that exist at that moment. A domain left over
// from another test would add lines and break the exact comparison. remote is alive here but
// belongs to another list, so its name must not appear.
TEST(SchemaDump, WritesEveryDomainOfTheFirstListWithItsClassesAndMembers) {
  TestDomain domain;
  domain.setAlias("TD");
  FakeRemoteDomain remote("Remote", 1);
  testing::internal::CaptureStdout();
  dumpDomainSchemas();
  // Inherited members are written out again under each class. C, from A and B, lists Name and Size
  // from A, then Flag from B, then its own Colour; unary relationships follow the attributes and
  // n-ary ones come last. The alias and aka of a class stand on the line that is blank for classes
  // without them.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "domain TestDomain, alias TD\n"
            "class Z\n"
            "\n"
            "    attribute Name, alias Title\n"
            "    nary_relationship Members, A\n"
            "class A, from Z \n"
            "\n"
            "    attribute Name, alias Title\n"
            "    attribute Size\n"
            "    unary_relationship Parent, Z, alias Up, aka Owner\n"
            "    nary_relationship Members, A\n"
            "class B\n"
            "\n"
            "    attribute Flag, aka Marked\n"
            "    nary_relationship Children, A\n"
            "class C, from A B \n"
            ", alias CAlias, aka CAka\n"
            "    attribute Name, alias Title\n"
            "    attribute Size\n"
            "    attribute Flag, aka Marked\n"
            "    attribute Colour, alias Color\n"
            "    unary_relationship Parent, Z, alias Up, aka Owner\n"
            "    nary_relationship Members, A\n"
            "    nary_relationship Children, A\n");
}

// Derived comes from Base, but Inherited appears under Base alone. In the test above, the same
// kind of class would have repeated it.
TEST(SchemaDump, ARepositoryDomainListsEachClassesOwnMembers) {
  class Repository : public FakeRemoteDomain {
  public:
    Repository() : FakeRemoteDomain("Repo", 0, 1) {}
    // The test does not call this itself; the classes are loaded by the domain code in time for
    // the dump. Base has to be added first, because Derived names it in its class list.
    void loadSchema() override {
      KivoClass base;
      addClass(base, "Base", {}, {}, nullptr);
      addAttribute("Inherited", base, STRING, nullptr);
      KivoClass derived;
      addClass(derived, "Derived", {}, classList(base), nullptr);
      // The last argument is the name that the dump prints after "aka".
      addAttribute("Own", derived, STRING, nullptr, "", "Mine");
    }
  };
  Repository repository;
  testing::internal::CaptureStdout();
  dumpDomainSchemas();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "domain Repo\n"
                                                    "class Base\n"
                                                    "\n"
                                                    "    attribute Inherited\n"
                                                    "class Derived, from Base \n"
                                                    "\n"
                                                    "    attribute Own, aka Mine\n");
}

} // namespace
