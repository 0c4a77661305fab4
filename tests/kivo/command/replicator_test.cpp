// REPEAT commands: stored forms, and evaluation over a real folder's contents.
#include "kivo/command/replicator.h"

#include "filesys_commands_fixture.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

#include <gtest/gtest.h>

namespace {

using kivo_test::FileSysCommands;

// Four colons follow the path because the sort key has no flags: three come before the place of
// the flags, and the fourth opens the key's class. With a flag R the same text would read
// N=Contents:::R:FileSys and so on.
constexpr const char *kExample = "R:Files:FileSys:File:Directory:FileSys:Directory:N=Contents::::"
                                 "FileSys:DirectoryObject::FullName";

class ReplicatorForms : public FileSysCommands {};

// Reads each stored form, checks what was recognised in it and writes it back. Where the written
// form differs from the stored one, the row gives the normal form, which leaves out a zero count,
// an empty nested part, a table record or a colon after the sort key.
TEST_F(ReplicatorForms, DecodeAndEncode) {
  const struct {
    const char *stored;
    const char *encoded; // null: the stored form
    // The number after the caret that follows the objects' class: ^3 gives 3, while ^0 and no
    // caret both give 0, so ^0 is not written back.
    int count;
    // nested is true as soon as a bar or a table record directly follows the path, even with no
    // command in it. mark stands for the caret before the source's domain, as in D:^FileSys, and
    // kindQ for a command that starts with Q instead of R.
    bool condition, ordering, nested, mark, kindQ;
  } cases[] = {
      {kExample, nullptr, 0, false, true, false, false, false},
      {"R:F:FileSys:File:^3:D:FileSys:Directory:N=Contents:", nullptr, 3, false, false, false,
       false, false},
      {"R:F:FileSys:File:^0:D:FileSys:Directory:N=Contents:",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents:", 0, false, false, false, false, false},
      {"Q:F:FileSys:File:D:^FileSys:Directory:N=Contents:", nullptr, 0, false, false, false, true,
       true},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:C:FileSys:File", nullptr, 0, true, false,
       false, false, false},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:C:FileSys:File:U:NR:FileSys:File::Text,"
       "F:FileSys:DirectoryObject::SimpleName",
       nullptr, 0, true, true, false, false, false},
      {"R:F:FileSys:DirectoryObject:f:FileSys:File:S=DirectoryObject.U=ParentDirectory.N=Contents:",
       nullptr, 0, false, false, false, false, false},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:|",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents:", 0, false, false, true, false, false},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:TABLEINFO|1|2",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents:", 0, false, false, true, false, false},
      // A table record after the sort order ends it, as one colon closing the key does.
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File::Text:TABLEINFO:A:1:",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File::Text", 0, false, true,
       false, false, false},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File::Text:",
       "R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File::Text", 0, false, true,
       false, false, false},
      // Attributes of a class above or below the objects' are read from those that have them.
      {"R:F:FileSys:DirectoryObject:D:FileSys:Directory:N=Contents:=~A:FileSys:File::Text:Sx:::"
       "FileSys:File::Text",
       nullptr, 0, true, true, false, false, false},
  };
  // A row that does not decode ends the whole test, since the checks after it would say nothing
  // about a command that was not read. The other checks let the loop go on, and print the stored
  // form to tell the rows apart.
  for (const auto &c : cases) {
    KivoStatus status;
    const Replicator repeat(status, c.stored);
    ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_TRUE(repeat.isValid());
    EXPECT_EQ(repeat.getCount(), c.count) << c.stored;
    EXPECT_EQ(repeat.hasCondition(), c.condition) << c.stored;
    EXPECT_EQ(repeat.hasOrdering(), c.ordering) << c.stored;
    EXPECT_EQ(repeat.hasNested(), c.nested) << c.stored;
    // Holds for the rows with hasNested() true as well: a bare bar or a table record sets the flag
    // without yielding a command, so callers have to test the pointer before they use it.
    EXPECT_EQ(repeat.getNested(), nullptr);
    EXPECT_EQ(repeat.hasDomainMark(), c.mark) << c.stored;
    EXPECT_EQ(repeat.isKindQ(), c.kindQ) << c.stored;
    EXPECT_EQ(repeat.encode(status).str(), c.encoded ? c.encoded : c.stored);
    EXPECT_TRUE(status.isOk()) << c.stored;
    // With no nested command to add, both ways of encoding have to give the same text.
    EXPECT_EQ(repeat.encodeWithNested(status).str(), c.encoded ? c.encoded : c.stored);
  }
}

TEST_F(ReplicatorForms, NestedRepeatIsWrittenBackWithItsParent) {
  // The bar separates the parent from its nested part. That part is stored without a leading R:
  // and names the parent, Sub, as its source.
  const char *stored = "R:Sub:FileSys:Directory:D:FileSys:Directory:N=Contents:|Sub2:FileSys:"
                       "Directory:Sub:FileSys:Directory:N=Contents:";
  KivoStatus status;
  Replicator repeat(status, stored);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // Asserted rather than expected, because the next lines dereference the pointer.
  ASSERT_NE(repeat.getNested(), nullptr);
  EXPECT_EQ(repeat.getNested()->getName().str(), "Sub2");
  EXPECT_EQ(repeat.encodeWithNested(status).str(), stored);
  // encode() writes this command alone, so the bar and everything after it are gone; only
  // encodeWithNested() keeps the nested part.
  EXPECT_EQ(repeat.encode(status).str(), "R:Sub:FileSys:Directory:D:FileSys:Directory:N=Contents:");
  // The generator renames the nested part and gives it the next level.
  Replicator level = *repeat.getNested();
  // Level is a copy, so the count set here does not reach the part still held by repeat. Encoded
  // on its own, the part gains the leading R: and, for the count 2, a ^2 after its class.
  level.setCount(2);
  EXPECT_EQ(level.encode(status).str(),
            "R:Sub2:FileSys:Directory:^2:Sub:FileSys:Directory:N=Contents:");
  // The copy has to bring the nested part along: it compares equal and writes the same full text
  // as its model.
  const Replicator copy(repeat);
  EXPECT_TRUE(copy == repeat);
  EXPECT_EQ(copy.encodeWithNested(status).str(), stored);
}

// Cuts or spoils a stored form at one place after another and checks which field the message
// names. In these rows 35 stands for text of the wrong form, 40 for a step letter or an attribute
// that does not fit, and 63 for a name that the lookup does not find.
TEST_F(ReplicatorForms, FailuresNameTheField) {
  // Kept in a variable of its own because the table below stores a pointer into it, which has to
  // stay good until the loop is done.
  const std::string cutShort = loadString(kMsgCommandHeadIncomplete).str();
  const struct {
    const char *stored;
    // The tag moves on with the text that could be read: ^3 without its colon still fails at
    // Replicator/A, ^3: gets past the count and fails at A1, D: lacks the domain and fails at B1,
    // and D:FileSys: lacks the class and fails at B2.
    int code;
    const char *tag; // null: the lookup's message
  } cases[] = {
      {"R:F:FileSys", 35, cutShort.c_str()},
      {"X:F:FileSys:File:", 35, "Source"},
      {"R:F:FileSys:File:", 35, "Replicator/A"},
      {"R:F:FileSys:File:^3", 35, "Replicator/A"},
      {"R:F:FileSys:File:^3:", 35, "Replicator/A1"},
      {"R:F:FileSys:File:D", 35, "Replicator/A"},
      {"R:F:FileSys:File:D:", 35, "Replicator/B1"},
      {"R:F:FileSys:File:D:FileSys:", 35, "Replicator/B2"},
      {"R:F:FileSys:File:D:FileSys:Directory:", 35, "Replicator/C"},
      {"R:F:FileSys:File:D:FileSys:Directory::", 35, "Replicator/C"},
      {"R:F:FileSys:File:D:FileSys:Directory:Contents:", 35, "Replicator/D"},
      {"R:F:FileSys:File:D:FileSys:Directory:X=Contents:", 40, "Replicator"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Nothing:", 63, nullptr},
      {"R:F:FileSys:File:D:Nowhere:Directory:N=Contents:", 63, nullptr},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:X", 35, "GeneralPredicate"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:::X:FileSys:File::Text", 35,
       "Key: The sort key's flag X is not one there is: its flags, before the key's first colon, "
       "are F (letter case ignored), N (as numbers) and R (the greatest first), each only when "
       "wanted, such as NR:FileSys:FileRecord::Field04"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents::R:FileSys:File::Text", 35,
       "Ordering: The sort order starts with a colon, or U: to drop repeats, not with "
       "\"R:FileSys:File::Text\": most often a colon is missing. Three colons and the flags "
       "follow the path, N=Records:::NR:FileSys:FileRecord::Field04, two a condition, "
       ":SLeeds::NR:FileSys:FileRecord::Field04"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:C:FileSys:File:UR:FileSys:File::Text", 35,
       "Ordering: The sort order starts with a colon, or U: to drop repeats, not with "
       "\"UR:FileSys:File::Text\": most often a colon is missing. Three colons and the flags "
       "follow the path, N=Records:::NR:FileSys:FileRecord::Field04, two a condition, "
       ":SLeeds::NR:FileSys:FileRecord::Field04"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:C:FileSys:File:C:FileSys:Directory", 35,
       "Replicator: The REPEAT's condition ends before its text does: \"C:FileSys:Directory\" is "
       "left after it, and is no sort order, which starts with a colon. An A or O joins two "
       "conditions; for three, write one before each pair: O==...:SLeeds:O==...:SYork:==...:SHull"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File::Text:R", 35,
       "Key: The sort key ends with its attribute Text, yet \"R\" follows it: a key's flags go "
       "before its first colon, NR:FileSys:FileRecord::Field04, and a second key after a comma, "
       ":FileSys:FileRecord::Field03,:FileSys:FileRecord::Field02"},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents:==A:FileSys:FileRecord::Field01:Sx", 40,
       "GeneralPredicate: The condition reads Field01, which only objects of class FileRecord "
       "have, yet the command's objects are of class File, neither above nor below those in the "
       "inheritance, so none of them has it: write an attribute of File there, or a path to the "
       "class that has it; kivo schema FileSys File lists them."},
      {"R:F:FileSys:File:D:FileSys:Directory:N=Contents::::FileSys:File:S=DirectoryObject.U="
       "ParentDirectory:SimpleName,:FileSys:FileRecord::Field01",
       40,
       "Key: The sort key reads Field01, which only objects of class FileRecord have, yet the "
       "command's objects are of class File, neither above nor below those in the inheritance, "
       "so none of them has it: write an attribute of File there, or a path to the class that has "
       "it; kivo schema FileSys File lists them."},
      {"R::FileSys:File:D:FileSys:Directory:N=Contents:", 35,
       "Replicator: The REPEAT's name is empty: write after its R: the name the commands inside it "
       "use for its objects, as Row in R:Row:FileSys:FileRecord:People:FileSys:File:N=Records:"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Replicator repeat(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    // Rows without a tag check the code alone, as the wording then belongs to the domain model's
    // lookup.
    if (c.tag) {
      EXPECT_EQ(status.getMessage().str(), c.tag) << c.stored;
    }
  }
  KivoStatus status;
  // A command that was never filled encodes to an empty text and reports 39, so an empty result
  // has to be read together with the status.
  EXPECT_EQ(Replicator().encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(39, "Replicator"));
}

// Describes a command from its stored text, with the same tags for a missing field as the decoder
// gives. A head cut short is the exception: R:F:FileSys is reported here as plain Replicator, not
// with the message for an incomplete head.
TEST_F(ReplicatorForms, DescribeStoredForm) {
  const struct {
    const char *stored;
    int code;
    // Null marks the one row that succeeds, for which the loop compares the description itself. In
    // that text the path becomes D.Base.Up.Contents: the source's name and the steps joined by
    // dots, without their letters S, U and N, and the count and condition play no part.
    const char *tag;
  } cases[] = {
      {"R:F:FileSys:File:^2:D:FileSys:Directory:S=Base.U=Up.N=Contents:C:X:Y", 0, nullptr},
      {"R:F:FileSys", 35, "Replicator"},
      {"R:F:FileSys:File:", 35, "Replicator/A"},
      {"R:F:FileSys:File:^2:", 35, "Replicator/A1"},
      {"R:F:FileSys:File:D:", 35, "Replicator/B1"},
      {"R:F:FileSys:File:D:FileSys:", 35, "Replicator/B2"},
      {"R:F:FileSys:File:D:FileSys:Directory:", 35, "Replicator/C"},
      {"R:F:FileSys:File:D:FileSys:Directory:Contents:", 35, "Replicator/D"},
      {"R:F:FileSys:File:D:FileSys:Directory:Q=Contents:", 40, "Replicator"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const KivoString text = Replicator::describeStoredForm(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.tag)
      EXPECT_EQ(status.getMessage().str(), c.tag) << c.stored;
    else
      EXPECT_EQ(text.str(), loadString(kMsgRepeatDescription, "F", "File").str() +
                                loadString(kMsgRepeatPathDescription, "D.Base.Up.Contents").str());
  }
}

class ReplicatorEvaluation : public FileSysCommands {
protected:
  void SetUp() override {
    FileSysCommands::SetUp();
    // The contents are chosen so that order by text and by number differ: as texts they sort 10,
    // 9, 9.5, as numbers 9, 9.5, 10. A sort that ignored the flag N would therefore put b.txt
    // first instead of last.
    folder.write("docs/b.txt", "10");
    folder.write("docs/a.txt", "9");
    folder.write("docs/c.log", "9.5");
    // The example names its source Directory and most other commands name theirs Dir, so the docs
    // folder has to be bound under both names.
    openDocs("Directory");
    openDocs();
  }

  // Decodes and evaluates in one step and returns the names of the objects found. A decoding
  // failure is reported here, so the status a test looks at afterwards is the one set by
  // evaluate().
  std::string repeat(const std::string &stored, KivoStatus &status, int sortFlag = 1) {
    Replicator command(status, stored);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    return names(command.evaluate(status, bindings, sortFlag));
  }
};

TEST_F(ReplicatorEvaluation, ReachesFiltersAndSortsTheFolderContents) {
  // Ends with the colon that closes the path. A row that sorts without a condition therefore adds
  // two colons, its flags and the key's colon, as in ::R:FileSys, or three colons when there are
  // no flags.
  const std::string head = "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:";
  const struct {
    // In the row with a pattern, \x2E and \x24 are the character codes of the dot and the dollar
    // sign, so the names wanted are those that end in .txt, which leaves out c.log. The flag R
    // turns the order round: c.log, b.txt, a.txt.
    std::string stored;
    // Zero leaves a stored sort order unused: the row with the flag R then yields a.txt first,
    // although its key asks for the greatest name first.
    int sortFlag;
    const char *names;
  } cases[] = {
      // The example: files only (the relationship leads to DirectoryObject), by full name.
      {kExample + std::string(), 1, "a.txt b.txt c.log"},
      {head + ":::FileSys:DirectoryObject::FullName", 1, "a.txt b.txt c.log"},
      {head + "::R:FileSys:DirectoryObject::SimpleName", 1, "c.log b.txt a.txt"},
      {head + "::N:FileSys:File::Text", 1, "a.txt c.log b.txt"},
      {head + "=~A:FileSys:DirectoryObject::SimpleName:S\\x2Etxt\\x24:::FileSys:"
              "DirectoryObject::SimpleName",
       1, "a.txt b.txt"},
      {"R:All:FileSys:DirectoryObject:Dir:FileSys:Directory:N=Contents:"
       "C:FileSys:Directory:::FileSys:DirectoryObject::SimpleName",
       1, "inner"},
      // With the sort flag clear the objects come in the domain's order.
      {head + "::R:FileSys:DirectoryObject::SimpleName", 0, "a.txt b.txt c.log"},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(repeat(c.stored, status, c.sortFlag), c.names) << c.stored;
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  }
}

// Uses the result of one command as the source of the next, as a command nested in a REPEAT does.
TEST_F(ReplicatorEvaluation, RecursesThroughTheParent) {
  // From a file, up to its folder and over the folder's contents.
  KivoStatus status;
  Replicator files(status, "R:Files:FileSys:File:Dir:FileSys:Directory:N=Contents:::"
                           ":FileSys:DirectoryObject::SimpleName");
  const QX_TUnboundedSequence<KivoObject> found = files.evaluate(status, bindings, 1);
  // Stops the test when the files are not found, as found[0] is read next. Sorted by SimpleName,
  // that first object is a.txt.
  ASSERT_EQ(found.Length(), 3u);
  // Binds the file under the name of the command that found it, Files, which is the name the
  // second command gives as its source.
  bindings.Push(SourceBinding(GeneralSource(files), found[0]));
  // The path takes three steps: S to the file's superclass part DirectoryObject, U to its
  // ParentDirectory, N to the Contents of that folder. As the class wanted is DirectoryObject, the
  // folder inner comes along with the three files.
  EXPECT_EQ(repeat("R:Sibs:FileSys:DirectoryObject:Files:FileSys:File:S=DirectoryObject."
                   "U=ParentDirectory.N=Contents:::"
                   ":FileSys:DirectoryObject::SimpleName",
                   status),
            "a.txt b.txt c.log inner");
  EXPECT_TRUE(status.isOk()) << status.getMessage();
}

TEST_F(ReplicatorEvaluation, Failures) {
  KivoStatus status;
  EXPECT_EQ(repeat("R:F:FileSys:File:Nobody:FileSys:Directory:N=Contents:", status), "");
  // A source name with no binding gives 42 with the name in the message, and no objects.
  EXPECT_EQ(status, KivoStatus(42, kMsgNameNotOpened, "Nobody"));
  EXPECT_EQ(repeat("R:F:FileSys:File:Dir:FileSys:File:S=DirectoryObject.U=ParentDirectory."
                   "N=Contents:",
                   status),
            "");
  // The name Dir is bound, but to a Directory, while the command declares its source as a File.
  // The declared class is checked against the binding before the path is followed.
  EXPECT_EQ(status, KivoStatus(40, "Replicator: ",
                               loadString(kMsgBindingWrongClass, KivoString("Dir"),
                                          KivoString("Directory"))));
  // A condition that fails returns its own result.
  EXPECT_EQ(
      repeat("R:F:FileSys:File:Dir:FileSys:Directory:N=Contents:==A:FileSys:File::Text:T", status),
      "a.txt b.txt c.log");
  // Comparing a text with a truth value is reported as 41, yet the three files are still returned.
  // A caller cannot tell this from a full answer without looking at the status.
  EXPECT_EQ(status, KivoStatus(41, kMsgValuesNotComparable, KivoString("a text"),
                               KivoString("a truth value")));

  // A path that goes on after its n-ary step, and a path without one.
  Replicator built("F", false, getFileClass(status), "Dir", getDirectoryClass(status),
                   KivoRelationshipPath(), false, std::nullopt, std::nullopt, false);
  // Built from its parts, the command has not been through the decoder, which refuses an empty
  // path, so evaluate() has to catch it itself.
  EXPECT_EQ(names(built.evaluate(status, bindings, 1)), "");
  EXPECT_EQ(status, KivoStatus(39, "Replicator: ", loadString(kMsgPathWithoutSteps)));
  KivoRelationshipPath path;
  const KivoRelationship contents =
      getDirectoryClass(status).findRelationship("Contents", status, KivoRelationshipList::Nary);
  // The same n-ary step is added twice. The first already yields many objects, so no single object
  // is left from which the second could start.
  path.Append(contents);
  path.Append(contents);
  built.setPath(path);
  EXPECT_EQ(names(built.evaluate(status, bindings, 1)), "");
  EXPECT_EQ(status, KivoStatus(40, "Replicator: ", loadString(kMsgStepAfterNary)));
  // Encoding writes the path as it stands, even one that evaluate() has just refused, so a
  // successful encode() does not show that a command can be run.
  EXPECT_EQ(built.encode(status).str(),
            "R:F:FileSys:File:Dir:FileSys:Directory:N=Contents.N=Contents:");
}

} // namespace
