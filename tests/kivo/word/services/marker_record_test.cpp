// The marker list's record: which comment texts are commands and of what kind, and what a copy
// or an assignment carries over.
#include "kivo/word/services/marker_record.h"

#include "support/folder_domain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

TEST(MarkerRecord, LetterRule) {
  kivo_test::FolderDomain::instance(); // "TestFiles", alias "TF"
  const struct {
    const char *text;
    char letter; // 0: the empty record
    const char *kinds;
  } cases[] = {
      {"C:Dir:FileSys:Directory:Filename=^Sabc", 'C', "open"},
      {"N:Dir:FileSys:Directory:Filename=^Sabc", 'N', "open N"},
      {"F:Name:x", 'F', "display"},
      {"X:Name:x", 'X', "display QX"},
      {"R:Files:x", 'R', "repeat"},
      {"Q:Files:x", 'Q', "repeat QX"},
      {"M:Files:x", 'M', "master"},
      {"S:Big:x", 'S', "limit"},
      {"TestFiles:File:/tmp/a", 'L', "link"},
      {"TF:File:/tmp/a", 'L', "link"},
      {"TestFiles", 'L', "link"},
      // The letter comes first, even where a domain could be meant.
      {"S:", 'S', "limit"},
      {"A:Name", 0, ""},
      {"c:lower case", 0, ""},
      {"CX:two letters", 0, ""},
      {"NoSuchDomain:File", 0, ""},
      {"Please check this paragraph", 0, ""},
      {"C", 0, ""},
      {"", 0, ""},
  };
  for (const auto &c : cases) {
    const KivoMarker record(c.text);
    EXPECT_EQ(record.getLetter(), c.letter) << c.text;
    EXPECT_EQ(record.isEmpty(), c.letter == 0) << c.text;
    if (c.letter != 0) {
      ASSERT_NE(record.getText(), nullptr) << c.text;
      EXPECT_STREQ(record.getText(), c.text);
    } else {
      EXPECT_EQ(record.getText(), nullptr) << c.text;
    }
    const std::string kinds = c.kinds;
    EXPECT_EQ(record.isOpen(), kinds.starts_with("open")) << c.text;
    EXPECT_EQ(record.isLetterN(), kinds == "open N") << c.text;
    EXPECT_EQ(record.isDisplay(), kinds.starts_with("display")) << c.text;
    EXPECT_EQ(record.isRepeat(), kinds.starts_with("repeat")) << c.text;
    EXPECT_EQ(record.isQOrX(), kinds.ends_with("QX")) << c.text;
    EXPECT_EQ(record.isMaster(), kinds == "master") << c.text;
    EXPECT_EQ(record.isLimit(), kinds == "limit") << c.text;
    EXPECT_EQ(record.isLink(), kinds == "link") << c.text;
  }
  EXPECT_TRUE(KivoMarker(static_cast<const char *>(nullptr)).isEmpty());
}

TEST(MarkerRecord, OmitAndOtherwiseByTheirSpecialForm) {
  const struct {
    const char *text;
    bool omit;
    bool otherwise;
  } cases[] = {
      {"S:Omit_Big:FileSys:File:Big:FileSys:File:..OMIT", true, false},
      {"S:Otherwise_Big:FileSys:File:Big:FileSys:File:..OTHERWISE", false, true},
      // An ordinary LIMIT whose name or condition holds the words.
      {"S:Omit_Big:FileSys:File:Files:FileSys:File::", false, false},
      {"S:Big:FileSys:File:Files:FileSys:File::AName=^SOtherwise", false, false},
      {"S:Big:FileSys:File:Files:FileSys:File:..omit", false, false},
      {"S:Big:FileSys:File:Files:FileSys:File:..OMITTED", false, false},
      // Only a LIMIT has the forms.
      {"R:Files:FileSys:File:..OMIT", false, false},
  };
  for (const auto &c : cases) {
    const KivoMarker record(c.text);
    EXPECT_EQ(record.isOmit(), c.omit) << c.text;
    EXPECT_EQ(record.isOtherwise(), c.otherwise) << c.text;
  }
}

TEST(MarkerRecord, CopiesAndAssignments) {
  KivoMarker start("S:Big:x");
  start.setPosition(12);
  start.setRepeatStart(3);
  start.setRepeatEnd(4);
  start.setRegionLength(5);
  start.setRecursionLevel(2);
  start.setOmitted(true);
  start.setMarked(true);
  start.setModeFlag1(true);
  start.setFlat(false);

  const KivoMarker copy(start);
  EXPECT_EQ(copy, start);
  EXPECT_EQ(copy.getPosition(), 12);
  EXPECT_EQ(copy.getRepeatStart(), 3);
  EXPECT_EQ(copy.getRepeatEnd(), 4);
  EXPECT_EQ(copy.getRegionLength(), 5);
  EXPECT_EQ(copy.getRecursionLevel(), 2);
  EXPECT_TRUE(copy.getOmitted());
  EXPECT_TRUE(copy.getMarked());
  EXPECT_TRUE(copy.getModeFlag1());
  EXPECT_FALSE(copy.getModeFlag0());
  EXPECT_FALSE(copy.getFlat());
  EXPECT_STREQ(copy.getText(), "S:Big:x");

  KivoMarker other("F:Name:x");
  other = start;
  EXPECT_EQ(other, start);
  EXPECT_EQ(other.getPosition(), 12);
  EXPECT_EQ(other.getRepeatEnd(), 4);
  EXPECT_TRUE(other.isLimit());

  // The REPEAT span is each record's own: it goes with the record and with an assignment.
  start.setRepeatEnd(9);
  EXPECT_EQ(copy.getRepeatEnd(), 4);
  // A record made where an ended one lay starts without its span.
  alignas(KivoMarker) unsigned char place[sizeof(KivoMarker)];
  (new (place) KivoMarker(start))->~KivoMarker();
  KivoMarker *reused = new (place) KivoMarker("M:A:x");
  EXPECT_EQ(reused->getRepeatStart(), -1);
  reused->~KivoMarker();
  KivoMarker overwritten(start);
  overwritten = KivoMarker("F:Name:x");
  EXPECT_EQ(overwritten.getRepeatStart(), -1);
  EXPECT_EQ(overwritten.getRepeatEnd(), -1);

  // A record without a text copies as the empty record, whatever its words.
  KivoMarker none;
  none.setPosition(7);
  const KivoMarker noneCopy(none);
  EXPECT_TRUE(noneCopy.isEmpty());
  EXPECT_EQ(noneCopy.getPosition(), -1);

  EXPECT_NE(KivoMarker("S:Big:x"), KivoMarker("S:Big:y"));
  EXPECT_NE(KivoMarker("R:A:x"), KivoMarker("Q:A:x"));
  EXPECT_EQ(KivoMarker(), KivoMarker("no command"));

  const auto text = start.copyText();
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text.get(), "S:Big:x");
  EXPECT_EQ(KivoMarker().copyText(), nullptr);
  start.setText("S:Small:y");
  EXPECT_STREQ(start.cloneText().get(), "S:Small:y");
  // Copies share the text, never its changes or its end.
  EXPECT_STREQ(copy.getText(), "S:Big:x");
  EXPECT_STREQ(other.getText(), "S:Big:x");
  auto original = std::make_unique<KivoMarker>("R:A:x");
  const KivoMarker survivor(*original);
  original.reset();
  EXPECT_STREQ(survivor.getText(), "R:A:x");
}

} // namespace
