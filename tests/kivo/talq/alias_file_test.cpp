// Alias files read from a real home folder: sections, keys in file order, hiding, the
// section order, and the paths an unset home gives.
#include "kivo/domains/talq/alias_file.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class AliasFileTest : public testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(home_.path() / "domains/talq");
    // The home is set before a test builds its alias file, so the object finds the temporary
    // folder.
    homeSetting_ = std::make_unique<kivo_test::ScopedEnv>("KIVO_HOME", home_.path().string());
  }
  void write(const std::string &domain, const std::string &text) {
    // The unnamed stream is closed at the end of this statement, so the text is complete on disk
    // before an alias file reads it.
    std::ofstream(home_.path() / "domains/talq" / (domain + ".als")) << text;
  }

  kivo_test::TempDir home_;
  std::unique_ptr<kivo_test::ScopedEnv> homeSetting_;
};

TEST_F(AliasFileTest, AnswersAliasesAkasAndHidingOfDomainClassesMembersAndArguments) {
  // The section named like the domain describes the domain itself, and other sections describe its
  // classes. Within a class section, bare ALIAS and AKA belong to the class, "Status" and
  // "AKA.Status" to a member, and "ARG.Path" and "AKA.ARG.Path" to an argument.
  write("Holmex", "[Holmex]\nALIAS=Plans\nAKA=Projects\n"
                  "[Requirement]\nALIAS=Need\nAKA=Req\nStatus=State\nAKA.Status=St\n"
                  "HIDE.Document\nARG.Path=Project file\nAKA.ARG.Path=File\n");
  KivoAliasFile file("Holmex");
  EXPECT_EQ(file.getPath(), KivoString((home_.path() / "domains/talq/Holmex.als").string()));
  struct Case {
    const char *className;
    const char *member;
    const char *alias;
    const char *aka;
    bool hidden;
  };
  // An empty class name asks about the domain, and an empty member about the class. An argument is
  // asked for under its "ARG." name, so its second name is found under "AKA.ARG.Path". A class
  // without a section answers empty texts and is not hidden.
  const Case cases[] = {
      {"", "", "Plans", "Projects", false},
      {"Requirement", "", "Need", "Req", false},
      {"Requirement", "Status", "State", "St", false},
      // A member key answers only when spelled exactly as the member.
      {"Requirement", "status", "", "", false},
      {"Requirement", "Document", "", "", true},
      {"Requirement", "ARG.Path", "Project file", "File", false},
      {"Person", "", "", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.className) + "." + c.member);
    EXPECT_EQ(file.getAlias(c.className, c.member), KivoString(c.alias));
    EXPECT_EQ(file.getAka(c.className, c.member), KivoString(c.aka));
    EXPECT_EQ(file.isHidden(c.className, c.member), c.hidden);
  }
}

TEST_F(AliasFileTest, KeyListKeepsFileOrderRepeatsAndHideKeysButNotNameKeys) {
  // Nine keys go in and five come out. AKAS, ARGUMENT and ALIASED are dropped along with ALIAS, so
  // name keys are told by how they begin and not by the whole word. Colour stays twice, because
  // the list does not merge repeats.
  write("Lirra", "[Block]\nALIAS=Part\nAKAS=x\nARGUMENT=y\nSize\nHIDE.Mass\nHIDE\n"
                 "Colour=Hue\nColour=Tint\nALIASED=z\n");
  KivoAliasFile file("Lirra");
  const std::vector<KivoString> expected = {"Size", "HIDE.Mass", "HIDE", "Colour", "Colour"};
  EXPECT_EQ(file.getKeys("Block"), expected);
  // The later value answers; a key without "=" is present with the empty value.
  EXPECT_EQ(file.getAlias("Block", "Colour"), KivoString("Tint"));
  // hasKey is what tells a key with an empty value from an absent one; getValue alone answers
  // empty text for "Size".
  EXPECT_TRUE(file.hasKey("Block", "Size"));
  EXPECT_EQ(file.getValue("Block", "Size"), KivoString());
  // A bare HIDE in a class section hides neither the class's members nor the domain.
  EXPECT_FALSE(file.isHidden("", ""));
  EXPECT_FALSE(file.isHidden("Block", "Size"));
}

TEST_F(AliasFileTest, HidePrefixIsExactAndMayLeaveAnEmptyName) {
  struct Case {
    const char *key;
    bool stripped;
    const char *rest;
  };
  // The key is changed in place and the answer tells whether the prefix was there. "HIDE." is all
  // prefix and leaves an empty name, while "HIDE" lacks the dot and "hide.Owner" differs in case,
  // so both stay as they were.
  const Case cases[] = {
      {"HIDE.Owner", true, "Owner"}, {"HIDE.", true, ""},       {"hide.Owner", false, "hide.Owner"},
      {"HIDE", false, "HIDE"},       {"Owner", false, "Owner"},
  };
  for (const Case &c : cases) {
    KivoString key(c.key);
    EXPECT_EQ(KivoAliasFile::stripHidePrefix(key), c.stripped) << c.key;
    EXPECT_EQ(key, KivoString(c.rest)) << c.key;
  }
}

TEST_F(AliasFileTest, SectionOrderIsLowerCasedAndALaterSpellingTakesItsPlace) {
  // Four headers are numbered 1 to 4 in file order. "Task" gets 1 and "task" gets 3 under the same
  // lower-cased name, so the later number replaces the earlier and 1 is left unused.
  write("Kelbrook", "[Task]\nALIAS=Job\n[Event]\nA=1\n[task]\nB=2\n[Log]\n");
  KivoAliasFile file("Kelbrook");
  // Filled beforehand to show that the call replaces the map's content instead of adding to it.
  std::map<KivoString, int> order = {{"stale", 9}};
  file.getSectionOrder(order);
  const std::map<KivoString, int> expected = {{"task", 3}, {"event", 2}, {"log", 4}};
  EXPECT_EQ(order, expected);
}

TEST_F(AliasFileTest, MissingFileAnswersNothing) {
  // No Fennmark.als was written. Building the object must not fail, and each question gets the
  // same empty answer as a name that is not in a file.
  KivoAliasFile missing("Fennmark");
  EXPECT_EQ(missing.getAlias("", ""), KivoString());
  EXPECT_FALSE(missing.isHidden("", ""));
  EXPECT_TRUE(missing.getKeys("Customer").empty());
  std::map<KivoString, int> order;
  missing.getSectionOrder(order);
  EXPECT_TRUE(order.empty());
}

} // namespace
