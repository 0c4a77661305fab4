/*
 * Checks the conversion between GUIDs and their braced text in narrow and wide form, the COM-style
 * functions built around it, and the creation of new GUIDs. One known id serves as the reference
 * value, so that each direction is compared with fixed text and fields as well as with its
 * inverse.
 */
#include "host/com/guid.h"

#include "host/com/task_memory.h"
#include "host/com/unknown.h"

#include <gtest/gtest.h>

#include <set>

namespace host::com {
namespace {

constexpr GUID wordApplication = makeGuid("{000209FF-0000-0000-C000-000000000046}");

TEST(Guid, TextFormRoundTripsInUpperCase) {
  EXPECT_EQ(guidToText(wordApplication), "{000209FF-0000-0000-C000-000000000046}");
  EXPECT_EQ(wordApplication.Data1, 0x000209FFu);
  EXPECT_EQ(wordApplication.Data4[0], 0xC0);
  EXPECT_EQ(wordApplication.Data4[7], 0x46);
  // Lower-case digits are accepted when reading, although writing uses upper case.
  EXPECT_EQ(guidFromText("{000209ff-0000-0000-c000-000000000046}"), wordApplication);
  EXPECT_EQ(guidFromText(u"{000209FF-0000-0000-C000-000000000046}"), wordApplication);
  EXPECT_EQ(guidToText(IUnknown::iid), "{00000000-0000-0000-C000-000000000046}");
}

TEST(Guid, MalformedTextsAreRefused) {
  // Each text breaks the form in one way, for example no braces, no closing brace, a G among the
  // digits, a digit where a dash belongs, or one digit too many or too few.
  const char *texts[] = {
      "",
      "000209FF-0000-0000-C000-000000000046",
      "{000209FF-0000-0000-C000-000000000046",
      "{000209FF-0000-0000-C000-00000000004G}",
      "{000209FF00000-0000-C000-000000000046}",
      "{000209FF-0000-0000-C000-0000000000461}",
      "{000209FF-0000-0000-C000-00000000004}",
      "(000209FF-0000-0000-C000-000000000046)",
  };
  for (const char *text : texts) {
    EXPECT_FALSE(guidFromText(text).has_value()) << text;
  }
}

TEST(Guid, WideTextFunctionsFollowTheirBufferAndNullRules) {
  OLECHAR small[38];
  // The text is 38 characters long and needs a 39th for the terminator. A buffer of 38 is refused
  // with 0, and one of 39 returns 39, terminator included.
  EXPECT_EQ(StringFromGUID2(wordApplication, small, 38), 0);
  OLECHAR text[39];
  ASSERT_EQ(StringFromGUID2(wordApplication, text, 39), 39);
  EXPECT_EQ(std::u16string_view(text), u"{000209FF-0000-0000-C000-000000000046}");

  LPOLESTR allocated = nullptr;
  ASSERT_EQ(StringFromCLSID(wordApplication, &allocated), S_OK);
  EXPECT_EQ(std::u16string_view(allocated), std::u16string_view(text));
  CoTaskMemFree(allocated);

  CLSID parsed;
  EXPECT_EQ(CLSIDFromString(text, &parsed), S_OK);
  EXPECT_EQ(parsed, wordApplication);
  EXPECT_EQ(CLSIDFromString(u"Word.Application", &parsed), CO_E_CLASSSTRING);
  // A null text is accepted and means the null class id, unlike text that does not parse.
  EXPECT_EQ(CLSIDFromString(nullptr, &parsed), S_OK);
  EXPECT_EQ(parsed, CLSID_NULL);
}

TEST(Guid, CreatedGuidsAreDistinctVersionFour) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    GUID guid;
    ASSERT_EQ(CoCreateGuid(&guid), S_OK);
    // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
    // variant, binary 10. A byte of 0xA3, for instance, gives 0xA3 >> 6 = 2.
    EXPECT_EQ(guid.Data3 >> 12, 4);
    EXPECT_EQ(guid.Data4[0] >> 6, 2);
    seen.insert(guidToText(guid));
  }
  // The set drops duplicates, so 100 entries mean that no two texts were equal.
  EXPECT_EQ(seen.size(), 100u);
}

} // namespace
} // namespace host::com
