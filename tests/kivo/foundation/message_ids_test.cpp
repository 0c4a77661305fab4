/*
 * Checks that the named message ids and the status codes have texts, and that these texts can be
 * read both before and after the resource library is loaded. Until then a small set built into the
 * module answers; afterwards the library does, and it must repeat the module's texts word for
 * word. The last test checks that library texts fit the read buffer.
 */
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/module_strings.h"
#include "support/test_paths.h"

#include "shipped_resources.h"

#include <gtest/gtest.h>

namespace {

struct NamedId {
  const char *name;
  KivoMessageId id;
};

// KIVO_MESSAGE_IDS applies this macro to each id in its list, so a new id there joins the tests
// without a change here. The "#" turns the name into text for failure messages.
#define KIVO_NAMED_ID(name, id) {#name, id},
const NamedId namedIds[] = {KIVO_MESSAGE_IDS(KIVO_NAMED_ID)};
#undef KIVO_NAMED_ID

using MessageIds = ShippedResources;

TEST_F(MessageIds, EveryNamedIdAndEveryStatusCodeHasAText) {
  for (const auto &named : namedIds)
    EXPECT_FALSE(loadString(named.id).isEmpty()) << named.name << " " << named.id;
  // The loop runs one step past the table on both sides, since -1 and 67 must also yield a text.
  for (int code = -1; code <= 67; ++code)
    EXPECT_FALSE(statusCodeText(code).isEmpty()) << "status code " << code;
}

// This test needs a process state with no library set, which the first assertion demands. It
// therefore uses no resource fixture and loads the library itself halfway through.
TEST(ModuleStrings, AnswerUntilTheResourceLibraryIsLoaded) {
  ASSERT_EQ(host::win32::GetResourceHandle(), nullptr);
  EXPECT_EQ(loadString(kMsgModuleName), "KivoWord");
  EXPECT_EQ(loadString(kMsgModuleNotLoaded, "kivo.rsc"),
            "kivo.rsc does not exist or can not be loaded.");
  EXPECT_EQ(loadString(kMsgRegistryKey), "SOFTWARE\\CORVANE SOFTWARE\\KIVOWORD");
  EXPECT_EQ(loadString(kMsgHomeVariable), "KIVO_HOME");
  EXPECT_EQ(loadString(kMsgResourceVariable), "KIVO_RESOURCE");
  EXPECT_EQ(loadString(kMsgResourceLibraryName), "kivo.rsc");
  // The caption is not among the module's own texts, so it is empty here and becomes "Kivo" after
  // loading.
  EXPECT_EQ(loadString(kMsgCaption), "");
  // The library repeats the module's texts, so they read the same once it is loaded.
  auto *module = kivoModuleInstance();
  std::string error;
  auto library = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(library, nullptr) << error;
  host::win32::SetResourceHandle(library);
  for (const auto &named : namedIds) {
    // Ids the module does not hold are skipped, as there is nothing to compare them with.
    if (auto text = module->findString(named.id)) {
      EXPECT_EQ(loadString(named.id).str(), *text) << named.name;
    }
  }
  EXPECT_EQ(loadString(kMsgCaption), "Kivo");
  host::win32::FreeResourceLibrary(library);
}

// A message is read into a buffer of 256 bytes: a longer text would lose its end, where the fix
// stands.
TEST(ModuleStrings, EveryTextInTheResourceLibraryFitsTheBufferItIsReadInto) {
  std::string error;
  auto library = host::win32::LoadResourceLibrary(
      std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc", &error);
  ASSERT_NE(library, nullptr) << error;
  for (const auto &named : namedIds) {
    // The buffer is far larger than 256 bytes so that an overlong text reports its real length
    // instead of a cut one. The length excludes the terminator, so 255 is the longest that passes.
    char text[4096];
    const int length = host::win32::LoadString(library, named.id, text, sizeof text);
    EXPECT_LT(length, 256) << named.name << " " << named.id;
  }
  host::win32::FreeResourceLibrary(library);
}

} // namespace
