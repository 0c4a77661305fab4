/*
 * Checks an operand that reads an attribute of an object, from its stored text to the value it
 * yields. The stored text is the letter A with an optional source name, then domain, class,
 * relationship path and attribute, parted by colons, as in
 * "AdocFile:TestFiles:File:U=ParentDirectory:SimpleName". The table-driven tests decode such text,
 * look at what is left of it and encode the operand again, or check the status of text that cannot
 * be decoded. The fixture tests evaluate operands against the bindings of a report file, or on an
 * object handed in. Failures come back through the KivoStatus passed to each call, so a test reads
 * it beside the result.
 */
#include "kivo/command/attribute_primary.h"

#include "command_fixtures.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/general_primary.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kivo_test::folderBinding;
using kivo_test::FolderDomain;

// The steps of a path as the stored form writes them.
std::string pathText(const KivoRelationshipPath &path) {
  KivoStatus status;
  KivoString text;
  // The status is dropped, so a path that cannot be written shows up only as text that differs
  // from the expected one.
  encodePath(status, path, FormTag::AttributePrimary, text);
  return text.str();
}

// One stored operand and what decoding it must give. `encoded` stands apart from `stored` because
// the two can differ: aliases come back as names, and a colon after the attribute is not written
// again.
struct OperandCase {
  const char *stored;
  const char *sourceName; // null: none
  const char *sourceClass;
  const char *path;
  const char *attribute;
  // What decoding leaves in the text. The colon that ends the attribute is consumed with it, so
  // "...:SimpleName:rest" leaves "rest".
  const char *rest;
  const char *encoded;
  // Unary steps and the attribute joined by dots. Superclass steps are left out:
  // "S=DirectoryObject.U=ParentDirectory" with Hidden reads "ParentDirectory.Hidden".
  const char *described;
};

class AttributeStoredForm : public testing::TestWithParam<OperandCase> {};

TEST_P(AttributeStoredForm, DecodesConsumesAndEncodes) {
  // Called before decoding, which has to find TestFiles and its classes by name; the object
  // returned is not needed here.
  FolderDomain::instance();
  const OperandCase &c = GetParam();
  KivoStatus status;
  KivoString text(c.stored);
  // GeneralPrimary picks the kind of operand from the text itself, and the typeId check below
  // confirms that the letter A led to AttributePrimary. `text` must be a variable, since decoding
  // takes the operand off its front.
  const GeneralPrimary operand(status, text, false);
  ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  ASSERT_EQ(operand.typeId(), AttributePrimary::classTypeId());
  EXPECT_EQ(operand.hasSourceName(), c.sourceName != nullptr);
  // The guard keeps a null pointer out of the string comparison.
  if (c.sourceName) {
    EXPECT_EQ(operand.getSourceName().str(), c.sourceName);
  }
  EXPECT_EQ(operand.getClass().getName().str(), c.sourceClass);
  EXPECT_EQ(pathText(operand.getPath()), c.path);
  EXPECT_EQ(operand.getAttribute().getName().str(), c.attribute);
  EXPECT_EQ(text.str(), c.rest);
  EXPECT_EQ(operand.encode(status).str(), c.encoded);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(operand.describe(status).str(), c.described);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AttributeStoredForm,
    testing::Values(OperandCase{"AdocFile:TestFiles:File:U=ParentDirectory:SimpleName:rest",
                                "docFile", "File", "U=ParentDirectory", "SimpleName", "rest",
                                "AdocFile:TestFiles:File:U=ParentDirectory:SimpleName",
                                "ParentDirectory.SimpleName"},
                    OperandCase{"A:TestFiles:File::SimpleName", nullptr, "File", "", "SimpleName",
                                "", "A:TestFiles:File::SimpleName", "SimpleName"},
                    OperandCase{"Ad:TestFiles:File:S=DirectoryObject.U=ParentDirectory:Hidden:",
                                "d", "File", "S=DirectoryObject.U=ParentDirectory", "Hidden", "",
                                "Ad:TestFiles:File:S=DirectoryObject.U=ParentDirectory:Hidden",
                                "ParentDirectory.Hidden"},
                    OperandCase{"Ad:TestFiles:Directory:U=ParentDirectory.U=ParentDirectory:Path:",
                                "d", "Directory", "U=ParentDirectory.U=ParentDirectory", "Path", "",
                                "Ad:TestFiles:Directory:U=ParentDirectory.U=ParentDirectory:Path",
                                "ParentDirectory.ParentDirectory.Path"},
                    // Aliases are read; names are written.
                    OperandCase{"Ad:TF:File:U=Parent:Name:x", "d", "File", "U=ParentDirectory",
                                "SimpleName", "x", "Ad:TestFiles:File:U=ParentDirectory:SimpleName",
                                "ParentDirectory.SimpleName"}));

// A stored text that must fail to decode, with the status it leaves.
struct OperandFailure {
  const char *stored;
  int code;
  const char *message; // null: the domain model's own message
};

// Code 35 is for text of the wrong shape, and the number after the slash tells how far decoding
// came: 1 for the leading letter, 2 to 5 for a missing domain, class, path or attribute, 6 for a
// step that is not a letter, an equals sign and a name. Code 40 is for a step letter that is not
// accepted, 38 for an attribute the class lacks, 63 for an unknown domain, class or relationship.
// The attribute is sought where the path ends: File has a Size, yet "U=ParentDirectory:Size" gives
// 38 because the step leads to a Directory.
TEST(AttributePrimary, DecodeFailuresGiveCodeAndTag) {
  FolderDomain::instance();
  const OperandFailure cases[] = {
      {"Xd:TestFiles:File::SimpleName", 35, "AttributePrimary/1"},
      {"Ad", 35, "AttributePrimary/2"},
      {"Ad:TestFiles", 35, "AttributePrimary/3"},
      {"Ad:TestFiles:File", 35, "AttributePrimary/4"},
      {"Ad:TestFiles:File:U=ParentDirectory", 35, "AttributePrimary/5"},
      {"Ad:TestFiles:File:ParentDirectory:SimpleName", 35, "AttributePrimary/6"},
      {"Ad:TestFiles:File:U=ParentDirectory..U=ParentDirectory:Path", 35, "AttributePrimary/6"},
      {"Ad:TestFiles:File:X=ParentDirectory:SimpleName", 40, "AttributePrimary"},
      {"Ad:TestFiles:File:N=ParentDirectory:SimpleName", 40, "AttributePrimary"},
      // The person's words come from the resource library, not loaded here; the decoder's own
      // text ends them.
      {"Ad:TestFiles:File::Colour", 38, "(AttributePrimary: Colour)."},
      {"Ad:TestFiles:File:U=ParentDirectory:Size", 38, "(AttributePrimary: Size)."},
      // A colon too many leaves the attribute's place empty: told without the decoder's text.
      {"Ad:TestFiles:File:::SimpleName", 38, nullptr},
      {"Ad:Nowhere:File::SimpleName", 63, nullptr},
      {"Ad:TestFiles:Folder::SimpleName", 63, nullptr},
      {"Ad:TestFiles:File:U=Sibling:SimpleName", 63, nullptr},
      {"Ad:TestFiles:Directory:S=File:SimpleName", 63, nullptr},
  };
  for (const OperandFailure &c : cases) {
    KivoStatus status;
    // AttributePrimary is built directly, not through GeneralPrimary, so that the row with a
    // leading X reaches this decoder.
    StoredFormText text(c.stored);
    const AttributePrimary operand(status, text);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.message) {
      EXPECT_EQ(status.getMessage().str(), c.message) << c.stored;
    }
    // An empty attribute name must not be quoted in the message; the row with three colons in a
    // row is the one that could do so.
    EXPECT_EQ(status.getMessage().str().find("AttributePrimary: )"), std::string::npos) << c.stored;
    EXPECT_FALSE(operand.hasAttribute()) << c.stored;
  }
}

// The report's content is 13 characters long, which is where the expected Size of "13.000" comes
// from.
class AttributeEvaluation : public kivo_test::BoundReport {
protected:
  AttributeEvaluation() : BoundReport("Hello, world!") {}

  // A failed decode is recorded but does not stop the test, so the operand is returned either way.
  GeneralPrimary decode(const char *stored) {
    KivoStatus status;
    KivoString text(stored);
    GeneralPrimary operand(status, text, false);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    return operand;
  }
};

TEST_F(AttributeEvaluation, ReadsTheBoundObjectAlongThePath) {
  const struct {
    const char *stored;
    const char *value;
  } cases[] = {
      {"AdocFile:TestFiles:File::SimpleName", "report.txt"},
      {"AdocFile:TestFiles:File::Size", "13.000"},
      {"AdocFile:TestFiles:File:U=ParentDirectory:SimpleName", "docs"},
      // Superclass steps keep the object; the unary step of the ancestor follows.
      {"AdocFile:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName", "docs"},
      // A reference to the superclass is served by a command over the subclass.
      {"AdocFile:TestFiles:DirectoryObject::Hidden", "FALSE"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const KivoValue value = decode(c.stored).evaluate(status, bindings);
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(value.getText().str(), c.value) << c.stored;
  }
  // Kept out of the table because the expected path is known only at run time: two steps up from
  // report.txt pass docs and end at the fixture's folder.
  KivoStatus status;
  const KivoValue grandparent =
      decode("AdocFile:TestFiles:File:U=ParentDirectory.U=ParentDirectory:Path")
          .evaluate(status, bindings);
  EXPECT_EQ(grandparent.getType(), FILENAME);
  EXPECT_EQ(grandparent.getText().str(), folder.path().string());
}

TEST_F(AttributeEvaluation, WithoutSourceNameReadsTheObjectGiven) {
  const GeneralPrimary operand = decode("A:TestFiles:File:U=ParentDirectory:SimpleName");
  // Starts with a status that is not ok, to show that evaluate without a source name returns
  // UNDEFINED and leaves the status as it found it.
  KivoStatus status(7, "kept");
  EXPECT_EQ(operand.evaluate(status, bindings).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(7, "kept"));
  const KivoValue value =
      operand.evaluateOn(status, FolderDomain::instance().object("File", report), bindings);
  // The status still held code 7 before evaluateOn, so a success must reset it.
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(value.getText().str(), "docs");
  // The source name wins over the object given.
  const KivoValue named =
      decode("AdocFile:TestFiles:File::SimpleName")
          .evaluateOn(status, FolderDomain::instance().object("File", "x"), bindings);
  EXPECT_EQ(named.getText().str(), "report.txt");
}

TEST_F(AttributeEvaluation, FailuresGiveTheirStatus) {
  // Adds the commands that the failing rows below name as their sources.
  bindFailingCommands();
  const struct {
    // "docFILE" differs from the bound docFile in case alone and is reported as not opened, so
    // source names must match in case.
    const char *stored;
    KivoStatus expected;
  } cases[] = {
      {"AdocFILE:TestFiles:File::SimpleName", KivoStatus(42, kMsgNameNotOpened, "docFILE")},
      {"AsomeDir:TestFiles:File::SimpleName",
       KivoStatus(40, "Replicator: ", loadString(kMsgBindingWrongClass))},
      {"Aloose:TestFiles:File:U=ParentDirectory:SimpleName", KivoStatus(63, kMsgPathLeadsNowhere)},
      {"Aunbound:TestFiles:File::SimpleName", KivoStatus(63, kMsgPathLeadsNowhere)},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const KivoValue value = decode(c.stored).evaluate(status, bindings);
    EXPECT_EQ(status, c.expected) << c.stored;
    EXPECT_EQ(value.getType(), UNDEFINED) << c.stored;
  }
  // An empty object given directly fails with the same status as a path that leads nowhere, even
  // though this operand has no steps to walk.
  KivoStatus status;
  decode("A:TestFiles:File::SimpleName").evaluateOn(status, KivoObject(), bindings);
  EXPECT_EQ(status, KivoStatus(63, kMsgPathLeadsNowhere));
}

TEST_F(AttributeEvaluation, PathsOfOtherStepsCannotBeWrittenOrWalked) {
  FolderDomain &domain = FolderDomain::instance();
  KivoStatus status;
  KivoRelationshipPath path;
  path.Append(domain.classNamed("File").findRelationship("ParentDirectory", status,
                                                         KivoRelationshipList::Unary));
  // A subclass link after a valid unary step. The path is put together by hand because the stored
  // form accepts U and S steps.
  path.Append(
      KivoRelationship(domain.classNamed("Directory"), domain.classNamed("File"), SUBCLASS_LINK));
  const AttributePrimary operand(domain.classNamed("File").findAttribute("SimpleName", status),
                                 path, domain.classNamed("File"), KivoString("docFile"));
  // Encoding stops at the step it cannot write: the text keeps the unary step before it and has no
  // attribute, so the status must be checked before the text is used.
  EXPECT_EQ(operand.encode(status).str(), "AdocFile:TestFiles:File:U=ParentDirectory");
  EXPECT_EQ(status, KivoStatus(40, "AttributePrimary"));
  EXPECT_EQ(operand.evaluate(status, bindings).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(40, "AttributePrimary"));

  // An operand made without an attribute can be neither written nor evaluated; both calls give
  // code 39.
  const AttributePrimary empty;
  EXPECT_EQ(empty.encode(status).str(), "");
  EXPECT_EQ(status.getCode(), 39);
  empty.evaluateOn(status, domain.object("File", report), bindings);
  EXPECT_EQ(status.getCode(), 39);
}

// Paths with steps are compared by identity, not by content: copies and clones share the path and
// are equal, while decoding the same text twice makes two paths and so two unequal operands.
// Operands with empty paths are equal when class, attribute and source name agree.
TEST_F(AttributeEvaluation, EqualityAsksForTheSameSharedPath) {
  const char *stored = "AdocFile:TestFiles:File:U=ParentDirectory:SimpleName";
  const GeneralPrimary operand = decode(stored);
  const GeneralPrimary copy(operand);
  EXPECT_TRUE(copy == operand);
  EXPECT_TRUE(*std::unique_ptr<Primary>(operand.clone()) == operand);
  EXPECT_FALSE(decode(stored) == operand);
  EXPECT_TRUE(decode("AdocFile:TestFiles:File::SimpleName") ==
              decode("AdocFile:TestFiles:File::SimpleName"));
  EXPECT_FALSE(decode("AdocFile:TestFiles:File::SimpleName") ==
               decode("A:TestFiles:File::SimpleName"));
  EXPECT_FALSE(decode("AdocFile:TestFiles:File::SimpleName") ==
               decode("AdocFile:TestFiles:File::Size"));
  // Compared both ways round, since each side has its own kind of operand to tell from the other.
  EXPECT_FALSE(operand == ConstantPrimary(KivoValue(KivoString("docs"), false)));
  EXPECT_FALSE(ConstantPrimary(KivoValue(KivoString("docs"), false)) == operand);

  // The setters change one part each; a copy keeps sharing the path it was made with.
  AttributePrimary changed(*static_cast<const AttributePrimary *>(operand.getOperand()));
  // Replaces the class and drops the source name together. The path and attribute stay as they
  // were, so the encoded text below starts from Directory with the same step.
  changed.setSource(FolderDomain::instance().classNamed("Directory"), std::nullopt);
  EXPECT_FALSE(changed.hasSourceName());
  EXPECT_TRUE(isSamePath(changed.getPath(), operand.getPath()));
  KivoStatus status;
  EXPECT_EQ(changed.encode(status).str(), "A:TestFiles:Directory:U=ParentDirectory:SimpleName");
}

} // namespace
