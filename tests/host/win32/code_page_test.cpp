/*
 * Checks how the process code page is chosen from the environment and which bytes then count as
 * the first half of a double-byte character. The environment variable and the process code page
 * are shared by the whole process, so the tests that change them end with the variable unset and
 * the page back at UTF-8. The table of ranges passes its page explicitly and does not depend on
 * that state.
 */
#include "host/win32/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace host::win32;

namespace {

TEST(CodePage, ComesFromKivoCodepageOrIsUtf8) {
  struct Case {
    const char *value; // null: unset
    UINT expected;
  };
  // A value must be a positive number to its last character: "932x" falls back to UTF-8 and is not
  // read as 932.
  const Case cases[] = {
      {nullptr, CP_UTF8}, {"932", 932},    {"1252", 1252}, {"", CP_UTF8},
      {"932x", CP_UTF8},  {"-1", CP_UTF8}, {"0", CP_UTF8},
  };
  for (const auto &c : cases) {
    if (c.value)
      setenv("KIVO_CODEPAGE", c.value, 1);
    else
      unsetenv("KIVO_CODEPAGE");
    EXPECT_EQ(CodePageFromEnvironment(), c.expected) << (c.value ? c.value : "unset");
  }
  unsetenv("KIVO_CODEPAGE");
}

TEST(CodePage, SettingThePageChangesTheLeadByteTest) {
  SetProcessCodePage(932);
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_TRUE(IsDBCSLeadByte(0x82));
  SetProcessCodePage(1252);
  EXPECT_FALSE(IsDBCSLeadByte(0x82));
  SetProcessCodePage(CP_UTF8);
  // 0xC3 starts a two-byte UTF-8 sequence, but UTF-8 is no double-byte page, so it has no lead
  // bytes.
  EXPECT_FALSE(IsDBCSLeadByte(0xC3));
}

TEST(CodePage, LeadBytesAtTheEdgesOfEachRange) {
  struct Case {
    UINT codePage;
    BYTE byte;
    bool lead;
  };
  // Bytes on both sides of a range's edge: page 932 has two ranges, 0x81 to 0x9F and 0xE0 to 0xFC,
  // with single bytes between them.
  const Case cases[] = {
      {932, 0x80, false}, {932, 0x81, true},   {932, 0x9F, true},   {932, 0xA0, false},
      {932, 0xDF, false}, {932, 0xE0, true},   {932, 0xFC, true},   {932, 0xFD, false},
      {936, 0x80, false}, {936, 0x81, true},   {936, 0xFE, true},   {936, 0xFF, false},
      {949, 0x81, true},  {949, 0xFF, false},  {950, 0xFE, true},   {950, 0x41, false},
      {1361, 0x81, true}, {1361, 0xD3, true},  {1361, 0xD4, false}, {1361, 0xD7, false},
      {1361, 0xD8, true}, {1361, 0xDE, true},  {1361, 0xDF, false}, {1361, 0xE0, true},
      {1361, 0xF9, true}, {1361, 0xFA, false}, {1252, 0x81, false}, {CP_UTF8, 0xE2, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte) != 0, c.lead)
        << c.codePage << " byte " << int(c.byte);
  for (UINT page : {932u, 936u, 949u, 950u, 1361u})
    EXPECT_TRUE(IsDoubleByteCodePage(page));
  EXPECT_FALSE(IsDoubleByteCodePage(CP_UTF8));
  for (UINT page : {932u, 936u, 949u, 950u, 1361u})
    for (int byte = 0; byte <= 0x80; ++byte)
      EXPECT_FALSE(IsDBCSLeadByteEx(page, static_cast<BYTE>(byte))) << page << " " << byte;
}

} // namespace
