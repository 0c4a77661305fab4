// Stored forms built to hurt: nesting at and past the limit in every shape that nests
// (negations, parentheses, chains of AND and OR, REPEATs after '|', link modifiers). A tree up to
// the limit decodes, copies, encodes back, evaluates and is destroyed; one level more is refused
// with status 35, however deep the text goes. And a LIKE whose pattern runs out of steps fails the
// condition instead of answering "no match".
#include "kivo/command/comparisons.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/modifier.h"
#include "kivo/command/replicator.h"
#include "kivo/command/stored_form.h"

#include "command_fixtures.h"
#include "filesys_commands_fixture.h"
#include "host/talq/query_filter_tree.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/regular_expression.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kivo_test::FolderDomain;

// A count of zero gives an empty text, so a builder asked for depth 1 yields the bare leaf.
std::string repeated(const std::string &piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += piece;
  return text;
}

// The leaf is a level of its own, which is why the builders add depth - 1 envelopes around it.
constexpr const char *kLeaf = "==T:T";

// Each builder gives a condition whose envelopes nest `depth` deep.
struct NestingShape {
  const char *name;
  std::function<std::string(int depth)> build;
};

// At depth 3 the negations give NN==T:T, the AND chain A==T:T:A==T:T:==T:T, and the OR form
// OO==T:T:==T:T:==T:T. The AND chain therefore nests in its second operand and the OR form in its
// first.
const NestingShape kShapes[] = {
    {"negations", [](int depth) { return repeated("N", depth - 1) + kLeaf; }},
    {"parentheses", [](int depth) { return repeated("P", depth - 1) + kLeaf; }},
    {"AND chain",
     [](int depth) { return repeated(std::string("A") + kLeaf + ":", depth - 1) + kLeaf; }},
    {"OR nested left",
     [](int depth) {
       return repeated("O", depth - 1) + kLeaf + repeated(std::string(":") + kLeaf, depth - 1);
     }},
};

class ConditionNesting : public testing::Test {
protected:
  void SetUp() override {
    // One object is enough: a selection then has length 1 where the condition holds and 0 where it
    // doesn't.
    objects.Append(FolderDomain::instance().object("File", folder.write("a.txt", "x")));
  }

  kivo_test::TempDir folder;
  KivoObjectList objects;
};

TEST_F(ConditionNesting, UpToTheLimitEveryWalkWorks) {
  for (const NestingShape &shape : kShapes) {
    const std::string stored = shape.build(kMaxStoredFormNesting);
    KivoStatus status;
    KivoString text(stored);
    const GeneralPredicate condition(status, text);
    ASSERT_TRUE(status.isOk()) << shape.name << ": " << status.getMessage();
    // Decoding takes what it reads off the text, so anything left over would mean that it stopped
    // before the end of the condition.
    EXPECT_TRUE(text.isEmpty()) << shape.name;
    // Encoding the copy rather than the original checks that copying carried over the whole tree,
    // down to the leaf.
    const GeneralPredicate copy(condition);
    EXPECT_EQ(copy.encode(status).str(), stored) << shape.name;
    ASSERT_TRUE(status.isOk()) << shape.name;
    // Every leaf holds, so only the negations' odd count leaves nothing selected.
    const KivoObjectList selected = condition.select(status, objects, KivoBindingStack());
    ASSERT_TRUE(status.isOk()) << shape.name << ": " << status.getMessage();
    EXPECT_EQ(selected.Length(), std::string(shape.name) == "negations" ? 0u : 1u) << shape.name;
    host::talq::QueryFilterTree filter;
    // Starts as undecided, so a kTruthTrue below must have been set by evaluate.
    int truth = kTruthUndecided;
    condition.evaluate(status, KivoBindingStack(), truth, &filter);
    if (std::string(shape.name) != "negations") {
      EXPECT_EQ(truth, kTruthTrue) << shape.name << ": " << status.getMessage();
    }
  }
}

TEST(ConditionNestingLimit, OneLevelPastTheLimitIsRefused) {
  for (const NestingShape &shape : kShapes) {
    // The first depth pins the limit exactly. The second is far beyond it, where a decoder that
    // recursed through the whole text before refusing could exhaust the call stack.
    for (const int depth : {kMaxStoredFormNesting + 1, 60000}) {
      KivoStatus status;
      KivoString text(shape.build(depth));
      const GeneralPredicate condition(status, text);
      EXPECT_EQ(status.getCode(), kMalformedFormCode) << shape.name << " " << depth;
      EXPECT_EQ(status.getMessage().str(), "GeneralPredicate") << shape.name << " " << depth;
    }
  }
}

// A refused condition inside a LIMIT or a REPEAT fails the whole command.
class NestedRepeats : public kivo_test::FileSysCommands {
protected:
  // Builds a REPEAT with the given number of levels, named F1, F2 and so on from the outside in.
  // The first level alone carries the leading R:, and the others each follow a '|'. The loop
  // starts at 2 because F1 is already in the text.
  static std::string chain(int levels) {
    std::string text = "R:F1:FileSys:Directory:D:FileSys:Directory:N=Contents:";
    for (int level = 2; level <= levels; ++level)
      text += "|F" + std::to_string(level) + ":FileSys:Directory:D:FileSys:Directory:N=Contents:";
    return text;
  }
};

TEST_F(NestedRepeats, UpToTheLimitDecodeAndDeeperAreRefused) {
  KivoStatus status;
  const Replicator deepest(status, chain(kMaxStoredFormNesting));
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  int levels = 1;
  // The count starts at 1 for the outermost REPEAT, and the walk stops on the innermost one, which
  // has nothing nested. Its name must then carry the same number as the count.
  const Replicator *last = &deepest;
  for (; last->getNested(); last = last->getNested())
    ++levels;
  EXPECT_EQ(levels, kMaxStoredFormNesting);
  EXPECT_EQ(last->getName().str(), "F" + std::to_string(kMaxStoredFormNesting));
  const Replicator copy(deepest);
  EXPECT_EQ(copy.getNested()->getNested()->getName().str(), "F3");
  // The encoding holds F1 and the one level directly inside it, not the rest of the chain, even
  // though the copy has the deeper levels, as the check on F3 shows.
  EXPECT_EQ(copy.encodeWithNested(status).str(),
            "R:F1:FileSys:Directory:D:FileSys:Directory:N=Contents:|F2:FileSys:Directory:D:"
            "FileSys:Directory:N=Contents:");

  for (const int levels : {kMaxStoredFormNesting + 1, 10000}) {
    const Replicator refused(status, chain(levels));
    EXPECT_EQ(status.getCode(), kMalformedFormCode) << levels;
    EXPECT_EQ(status.getMessage().str(), "Replicator") << levels;
  }

  // A condition too deep for the levels the REPEATs already take.
  const Replicator withCondition(status,
                                 chain(kMaxStoredFormNesting - 1) + repeated("N", 1) + kLeaf);
  // The REPEATs take all levels but one, and N==T:T needs two, the negation and its leaf, which
  // makes one too many. The chain itself is within the limit, so the message names
  // GeneralPredicate and not Replicator.
  EXPECT_EQ(status.getCode(), kMalformedFormCode);
  EXPECT_EQ(status.getMessage().str(), "GeneralPredicate");
}

TEST(LinkModifierNesting, UpToTheLimitDecodesAndDeeperIsRefused) {
  KivoStatus status;
  // Here each LI is a level and the closing SAAA is not counted, unlike the leaf of a condition,
  // so the full number of LIs still decodes.
  const std::string stored = repeated("LI", kMaxStoredFormNesting) + "SAAA";
  KivoString text(stored);
  const GeneralModifier deepest(status, text, STRING);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(GeneralModifier(deepest).encode(status).str(), stored);

  KivoString deeper(repeated("LI", kMaxStoredFormNesting + 1) + "SAAA");
  const GeneralModifier refused(status, deeper, STRING);
  EXPECT_EQ(status.getCode(), kMalformedFormCode);
  EXPECT_EQ(status.getMessage().str(), "LinkModifier");
}

TEST_F(ConditionNesting, ALikeThatRunsOutOfStepsFailsTheCondition) {
  // Without a b in the subject, the first pattern can't match, yet that has to be found out within
  // the steps allowed. The last pattern has a back-reference to a group of varying length, and
  // there the steps run out.
  const struct {
    const char *pattern;
    int code; // 0: decided
    bool selected;
  } cases[] = {
      {"a*a*a*a*a*a*b", 0, false},
      {"^a*a*a*a*a*a*$", 0, true},
      {"\\(a\\)\\1", 0, true},
      {"\\(a*\\)\\1*a*a*b", kIncomparableCode, false},
  };
  // Both operands are constants, so the file's own content plays no part and its selection shows
  // just the outcome of the LIKE.
  const KivoValue subject(KivoString(std::string(200000, 'a')), false);
  for (const auto &c : cases) {
    // Operator 6 holds where the pattern matches and 7 where it doesn't, so each pattern is tried
    // from both sides.
    for (const int op : {6, 7}) {
      const RelationalExpression like(ConstantPrimary(subject),
                                      ConstantPrimary(KivoValue(KivoString(c.pattern), false)), op);
      KivoStatus status;
      const KivoObjectList selected = like.select(status, objects, KivoBindingStack());
      EXPECT_EQ(status.getCode(), c.code) << c.pattern << " " << op;
      host::talq::QueryFilterTree filter;
      int truth = kTruthUndecided;
      like.evaluate(status, KivoBindingStack(), truth, &filter);
      EXPECT_EQ(status.getCode(), c.code) << c.pattern << " " << op;
      if (c.code != 0) {
        EXPECT_EQ(status.getMessage().str(),
                  "RelationalExpression: " + loadString(kMsgPatternTooCostly).str());
        // The truth stays undecided under both operators. If running out of steps counted as no
        // match, operator 7 would wrongly hold here.
        EXPECT_EQ(truth, kTruthUndecided);
        continue;
      }
      // For the first pattern selected is false: operator 6 gives false, so nothing is selected,
      // while operator 7 gives true and the file is selected.
      const bool holds = c.selected == (op == 6);
      EXPECT_EQ(selected.Length(), holds ? 1u : 0u) << c.pattern << " " << op;
      EXPECT_EQ(truth, holds ? kTruthTrue : kTruthFalse) << c.pattern << " " << op;
    }
  }
}

} // namespace
