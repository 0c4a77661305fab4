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

TEST(MarkerRecord, ACopysChangesStayItsOwn) {
  // Copies share their original's words: a change on either side, or on a copy of a copy, must
  // reach no other record.
  const struct {
    const char *word;
    void (*change)(KivoMarker &);
    bool (*changed)(const KivoMarker &);
  } cases[] = {
      {"position", [](KivoMarker &m) { m.setPosition(40); },
       [](const KivoMarker &m) { return m.getPosition() == 40; }},
      {"region length", [](KivoMarker &m) { m.setRegionLength(9); },
       [](const KivoMarker &m) { return m.getRegionLength() == 9; }},
      {"recursion level", [](KivoMarker &m) { m.setRecursionLevel(3); },
       [](const KivoMarker &m) { return m.getRecursionLevel() == 3; }},
      {"omitted", [](KivoMarker &m) { m.setOmitted(true); },
       [](const KivoMarker &m) { return m.getOmitted(); }},
      {"marked", [](KivoMarker &m) { m.setMarked(true); },
       [](const KivoMarker &m) { return m.getMarked(); }},
      {"mode flag 1", [](KivoMarker &m) { m.setModeFlag1(true); },
       [](const KivoMarker &m) { return m.getModeFlag1(); }},
      {"mode flag 0", [](KivoMarker &m) { m.setModeFlag0(true); },
       [](const KivoMarker &m) { return m.getModeFlag0(); }},
      {"flat", [](KivoMarker &m) { m.setFlat(false); },
       [](const KivoMarker &m) { return !m.getFlat(); }},
      {"end flag", [](KivoMarker &m) { m.setEndFlag(1); },
       [](const KivoMarker &m) { return m.getEndFlag() == 1; }},
      {"repeat span", [](KivoMarker &m) { m.setRepeatStart(5); },
       [](const KivoMarker &m) { return m.getRepeatStart() == 5; }},
      {"text", [](KivoMarker &m) { m.setText("S:Other:y"); },
       [](const KivoMarker &m) { return std::strcmp(m.getText(), "S:Other:y") == 0; }},
  };
  for (const auto &c : cases) {
    for (const int changedOne : {0, 1, 2}) {
      KivoMarker original("S:Big:x");
      original.setPosition(12);
      KivoMarker copy(original);
      KivoMarker copyOfCopy(copy);
      KivoMarker *records[] = {&original, &copy, &copyOfCopy};
      c.change(*records[changedOne]);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.changed(*records[i]), i == changedOne) << c.word << " on " << changedOne;
        EXPECT_TRUE(records[i]->isLimit()) << c.word;
        // The words that did not change stay as they were on every record.
        const bool movedHere = i == changedOne && std::strcmp(c.word, "position") == 0;
        EXPECT_EQ(records[i]->getPosition(), movedHere ? 40 : 12) << c.word;
      }
    }
  }
  // A record given an empty record's words has none of its former ones.
  KivoMarker record("M:A:x");
  record.setMarked(true);
  record.setEndFlag(1);
  record = KivoMarker();
  EXPECT_TRUE(record.isEmpty());
  EXPECT_FALSE(record.getMarked());
  EXPECT_EQ(record.getEndFlag(), 0);
  EXPECT_EQ(record.getPosition(), -1);
  EXPECT_TRUE(record.getFlat());
}

} // namespace
