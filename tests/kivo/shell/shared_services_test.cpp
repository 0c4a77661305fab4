// The shared-services object and the add-in suspension guard against the word engine: the
// product's identity, the one object of the process, and Word add-ins named in the ini file
// unloaded for the guard's life and loaded again, in order, with their former states.
#include "host/com/bstr.h"
#include "host/win32/profile.h"
#include "kivo/shell/addin_suspension.h"
#include "kivo/shell/sarvex_services.h"
#include "kivo/shell/word_shell_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kivo_test {
namespace {

using SharedServicesTest = WordShellTest;

// Takes over the string: the text is copied out first and the BSTR freed after it, so the caller
// must not use it again.
std::string taken(host::com::BSTR text) {
  const std::string value = host::com::utf8FromUtf16(text);
  host::com::SysFreeString(text);
  return value;
}

TEST_F(SharedServicesTest, TheOneObjectServesKivoWithItsIdentityTexts) {
  KivoSarvexObjects *services = getSarvexObjects();
  // A second call must give the same pointer, not an equal object.
  EXPECT_EQ(getSarvexObjects(), services);
  EXPECT_EQ(services->productId(), u"kivo_word");
  EXPECT_FLOAT_EQ(services->version(), 3.5F);
  EXPECT_EQ(taken(services->PathToMWLP()), "path to my MWLP");
  EXPECT_EQ(taken(services->ProductName()), "Kivo");
  EXPECT_EQ(taken(services->Tool()), "tool");
  EXPECT_EQ(taken(services->Item()), "item");
  EXPECT_EQ(taken(services->Operation()), "operation");
  EXPECT_EQ(taken(services->Request()), "request");
  EXPECT_FALSE(services->IsExtendedHelpAvailable());
  services->AboutSarvex();
  ASSERT_EQ(shownTexts().size(), 1U);
  EXPECT_NE(shownTexts()[0].find("Kivo 3.5"), std::string::npos);
}

TEST_F(SharedServicesTest, TheAddInsOfTheIniSectionAreSuspendedAndRestoredInOrder) {
  const std::string ini = (home_ / "kivo.ini").string();
  // The ini order differs from the order in the engine, where First comes before Second, so the
  // checks can tell which one the guard follows.
  ASSERT_TRUE(host::win32::WritePrivateProfileString("SuspendAddIns", "1", "Second", ini.c_str()));
  ASSERT_TRUE(host::win32::WritePrivateProfileString("SuspendAddIns", "2", "Missing", ini.c_str()));
  ASSERT_TRUE(host::win32::WritePrivateProfileString("SuspendAddIns", "3", "First", ini.c_str()));
  engine().addIns = {{u"First", u"/opt/addins", true},
                     {u"Other", u"/opt/addins", true},
                     {u"Second", u"/opt/more", false}};
  {
    // The inner block ends the guard's life, and its destructor loads the add-ins again.
    KivoAddInSuspension suspension;
    // The names include Missing, which the engine does not have; the unloaded paths leave it out.
    EXPECT_EQ(suspension.getNames(), (std::vector<KivoString>{"Second", "Missing", "First"}));
    EXPECT_EQ(suspension.getUnloadedPaths(),
              (std::vector<KivoString>{"/opt/more/Second", "/opt/addins/First"}));
    ASSERT_EQ(engine().addIns.size(), 1U);
    EXPECT_EQ(engine().addIns[0].name, u"Other");
  }
  // Other stayed loaded and so comes first now. The restored ones follow in ini order, Second with
  // its installed flag still false.
  ASSERT_EQ(engine().addIns.size(), 3U);
  EXPECT_EQ(engine().addIns[1].name, u"Second");
  EXPECT_FALSE(engine().addIns[1].installed);
  EXPECT_EQ(engine().addIns[2].name, u"First");
  EXPECT_TRUE(engine().addIns[2].installed);
}

TEST_F(SharedServicesTest, EntriesWithoutAnEqualsSignSuspendNothing) {
  // Appends, to keep what the ini file may already hold, and the leading line break puts the
  // section header on a line of its own.
  std::ofstream(home_ / "kivo.ini", std::ios::app) << "\n[SuspendAddIns]\nFirst\n";
  engine().addIns = {{u"First", u"/opt/addins", true}};
  KivoAddInSuspension suspension;
  EXPECT_TRUE(suspension.getNames().empty());
  // Checked while the guard is alive, so First was not unloaded at all.
  EXPECT_EQ(engine().addIns.size(), 1U);
}

} // namespace
} // namespace kivo_test
