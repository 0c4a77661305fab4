/*
 * Checks two small helpers for extension text: removing the delimiters from a token, and deciding
 * whether a domain name may take subclasses.
 */
#include "kivo/domain/ext/domain_extension_checks.h"
#include "kivo/domain/ext/domain_extension_text.h"

#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DomainExtensionChecks : public ShippedResources {};

TEST_F(DomainExtensionChecks, StripsVariablesAndStringsOnlyWhenWhole) {
  struct Case {
    const char *text;
    const char *variable;
    const char *string;
  };
  // Both delimiters must be present, so a lone opening quote yields an empty text. "%%" yields the
  // same, so an empty result does not tell an empty variable from a token of another kind.
  const std::vector<Case> cases = {
      {"%Name%", "Name", ""}, {"\"*.doc\"", "", "*.doc"}, {"%%", "", ""}, {"\"\"", "", ""},
      {"\"a", "", ""},        {"%a b%", "a b", ""},       {"\n", "", ""}, {"# comment", "", ""},
      {"\"%x%\"", "", "%x%"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(stripVariable(c.text), c.variable) << c.text;
    EXPECT_EQ(stripString(c.text), c.string) << c.text;
  }
}

TEST_F(DomainExtensionChecks, OnlyTheFileSystemDomainAsWrittenTakesSubclasses) {
  for (const char *name : {"FileSys", "Unix"}) {
    // An accepted name also wipes an earlier failure from the status.
    KivoStatus status(62, "earlier");
    EXPECT_TRUE(checkFileSystemDomain(status, name));
    EXPECT_TRUE(status.isOk());
  }
  // Names are compared with case, so "filesys" and "UNIX" are refused like an unrelated or empty
  // name.
  for (const char *name : {"filesys", "UNIX", "Plan", ""}) {
    KivoStatus status;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(checkFileSystemDomain(status, name));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("Domain ") + name + " is not a File System or Unix domain\n");
    EXPECT_EQ(status.getMessage(),
              std::string("The domain ") + name + " is not a file-system domain.");
  }
}

} // namespace
