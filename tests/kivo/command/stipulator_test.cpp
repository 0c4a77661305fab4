// LIMIT commands: stored forms, OMIT and OTHERWISE, and evaluation against real files.
#include "kivo/command/stipulator.h"

#include "command_fixtures.h"
#include "filesys_commands_fixture.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"

#include <gtest/gtest.h>

namespace {

using kivo_test::FileSysCommands;
using kivo_test::folderBinding;
using kivo_test::FolderDomain;

// Two fixtures drive the LIMIT command. StipulatorForms decodes tables of stored texts, encodes
// the good ones back and reads the status left by the broken ones. StipulatorEvaluation writes two
// small files, pushes an object for the command Files onto the shared bindings stack and then
// evaluates a decoded LIMIT against that stack. In both, a KivoStatus passed by reference carries
// the failure, so a result has to be read together with its status.
constexpr const char *kStipulatorExample = "S:Big:FileSys:File:Files:FileSys:File::";

class StipulatorForms : public FileSysCommands {};

// A stored text holds, in order, S, the LIMIT's name, its own domain and class, the name of the
// command it reads, that command's domain and class, then a path and a condition. The example
// leaves the last two empty, hence its closing colons; ..OMIT or ..OTHERWISE stands in their
// place.
TEST_F(StipulatorForms, DecodeAndEncode) {
  const struct {
    const char *stored;
    bool omit, otherwise, condition;
  } cases[] = {
      {kStipulatorExample, false, false, false},
      {"S:Big:FileSys:File:Files:FileSys:File::C:FileSys:File", false, false, true},
      {"S:Up:FileSys:Directory:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:", false,
       false, false},
      {"S:Omit_Big:FileSys:File:Big:FileSys:File:..OMIT", true, false, false},
      {"S:Otherwise_Big:FileSys:File:Big:FileSys:File:..OTHERWISE", false, true, false},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Stipulator limit(status, c.stored);
    ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_TRUE(limit.isValid()) << c.stored;
    EXPECT_EQ(limit.isOmit(), c.omit);
    EXPECT_EQ(limit.isOtherwise(), c.otherwise);
    EXPECT_EQ(limit.hasCondition(), c.condition);
    // Encoding must give back the very text that was decoded, so a change to the form has to be
    // made in both directions.
    EXPECT_EQ(limit.encode(status).str(), c.stored);
    EXPECT_TRUE(status.isOk());
  }
  KivoStatus status;
  // The fifth argument makes this an OMIT; built from parts, it must encode to the same text as
  // the decoded row above.
  const Stipulator omit("Omit_Big", getFileClass(status), "Big", getFileClass(status), true);
  EXPECT_EQ(omit.encode(status).str(), "S:Omit_Big:FileSys:File:Big:FileSys:File:..OMIT");
  EXPECT_EQ(Stipulator::describeStoredForm(status, kStipulatorExample).str(), "");
}

// The first rows cut one text at successive fields, and the tag tells how far decoding got: ending
// after the second FileSys gives Stipulator/B1, ending after the File behind it gives
// Stipulator/B2.
TEST_F(StipulatorForms, FailuresNameTheField) {
  // Kept in a named string because the table stores its c_str() pointer, which has to stay valid
  // until the last row is checked.
  const std::string cutShort = loadString(kMsgCommandHeadIncomplete).str();
  const struct {
    const char *stored;
    int code;
    const char *tag; // null: the lookup's message
  } cases[] = {
      {"S:Big:FileSys", 35, cutShort.c_str()},
      {"S:Big:FileSys:File:Files", 35, "Stipulator"},
      {"S:Big:FileSys:File:Files:FileSys", 35, "Stipulator/B1"},
      {"S:Big:FileSys:File:Files:FileSys:File", 35, "Stipulator/B2"},
      {"S:Big:FileSys:File:Files:FileSys:File:..OMITTED", 35, "Stipulator/Special"},
      {"S:Big:FileSys:File:Files:FileSys:File:", 35, "Stipulator/C"},
      {"S:Big:FileSys:File:Files:FileSys:File:ParentDirectory:", 35, "Stipulator/D"},
      {"S:Big:FileSys:File:Files:FileSys:Directory:N=Contents:", 40, "Stipulator"},
      {"S:Big:FileSys:File:Files:FileSys:Folder::", 63, nullptr},
      {"S:Big:FileSys:File:Files:FileSys:File::Z", 35, "GeneralPredicate"},
      // Text after the condition, beyond the one colon that may close it.
      {"S:Big:FileSys:File:Files:FileSys:File::C:FileSys:File:C:FileSys:Directory", 35,
       "Stipulator: The LIMIT's condition ends before its text does: \"C:FileSys:Directory\" is "
       "left after it. An A or O joins two conditions; for three, write one before each pair: "
       "O==...:SLeeds:O==...:SYork:==...:SHull"},
      {"S:Big:FileSys:File:Files:FileSys:File::==T:T:::", 35,
       "Stipulator: The LIMIT's condition ends before its text does: \"::\" is left after it. An "
       "A or O joins two conditions; for three, write one before each pair: "
       "O==...:SLeeds:O==...:SYork:==...:SHull"},
      {"S:Big:FileSys:File:Files:FileSys:File::==T:T::", 0, ""},
      // An attribute its objects can never have; one of a class below theirs they may.
      {"S:Big:FileSys:File:Files:FileSys:File::==A:FileSys:FileRecord::Field01:Sx", 40,
       "GeneralPredicate: The condition reads Field01, which only objects of class FileRecord "
       "have, yet the command's objects are of class File, neither above nor below those in the "
       "inheritance, so none of them has it: write an attribute of File there, or a path to the "
       "class that has it; kivo schema FileSys File lists them."},
      {"S:Big:FileSys:DirectoryObject:Files:FileSys:File::==A:FileSys:File::Text:Sx", 0, ""},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Stipulator limit(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.tag) {
      EXPECT_EQ(status.getMessage().str(), c.tag) << c.stored;
    }
  }
  KivoStatus status;
  // A LIMIT made without arguments has nothing to write: encode returns empty text and reports 39
  // through the status.
  EXPECT_EQ(Stipulator().encode(status).str(), "");
  EXPECT_EQ(status, KivoStatus(39, "Stipulator"));
}

class StipulatorEvaluation : public FileSysCommands {
protected:
  void SetUp() override {
    FileSysCommands::SetUp();
    // The first text contains a 9 and the second does not, which is what the S9 conditions below
    // tell apart.
    folder.write("docs/big.txt", "0123456789");
    folder.write("docs/small.txt", "0");
    openDocs();
  }

  // Binds the command Files (of class File, as a REPEAT over files would be) to the entry of
  // docs named, a file or a folder.
  void bindFiles(const char *entry) {
    KivoStatus status;
    const char *className = std::filesystem::is_directory(docs() / entry) ? "Directory" : "File";
    Connector open(status, std::string("C:Entry:FileSys:") + className +
                               ":Filename=" + (docs() / entry).string());
    const QX_TUnboundedSequence<KivoObject> objects = open.evaluate(status, bindings, 0);
    // A failed ASSERT leaves this helper but not the test that called it, which then goes on
    // without the new binding.
    ASSERT_EQ(objects.Length(), 1u) << status.getMessage();
    // The command is declared as class File even when the object is a Directory, so a test can
    // offer a LIMIT an object outside its class.
    const kivo_test::PlainSource files('R', "Files", getFileClass(status));
    // Earlier bindings named Files stay on the stack. The rows that call this repeatedly hold only
    // if the newest one is read: after big.txt, the entry inner must give nothing.
    bindings.Push(SourceBinding(GeneralSource(files), objects[0]));
  }

  std::string limit(const char *stored, KivoStatus &status) {
    Stipulator command(status, stored);
    // The status may arrive with the failure of a preceding call, so this holds only if decoding
    // sets it anew. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    return names(command.evaluate(status, bindings, 1));
  }
};

// An object of the wrong class or one that fails the condition is dropped with a good status. In
// the last row the path views the file as a DirectoryObject and steps to its ParentDirectory, so
// the result is the folder docs.
TEST_F(StipulatorEvaluation, KeepsTheObjectOfItsClassThatSatisfiesTheCondition) {
  const struct {
    const char *entry;
    const char *stored;
    const char *kept;
  } cases[] = {
      {"big.txt", kStipulatorExample, "big.txt"},
      // The command's current object is a folder: not a File.
      {"inner", kStipulatorExample, ""},
      {"big.txt", "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9", "big.txt"},
      {"small.txt", "S:Big:FileSys:File:Files:FileSys:File::=~A:FileSys:File::Text:S9", ""},
      {"small.txt",
       "S:Up:FileSys:Directory:Files:FileSys:File:S=DirectoryObject.U=ParentDirectory:", "docs"},
  };
  for (const auto &c : cases) {
    bindFiles(c.entry);
    KivoStatus status;
    EXPECT_EQ(limit(c.stored, status), c.kept) << c.entry << " " << c.stored;
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  }
}

TEST_F(StipulatorEvaluation, Failures) {
  bindFiles("big.txt");
  KivoStatus status;
  EXPECT_EQ(limit("S:L:FileSys:File:Nobody:FileSys:File::", status), "");
  EXPECT_EQ(status, KivoStatus(42, kMsgNameNotOpened, "Nobody"));
  EXPECT_EQ(limit("S:L:FileSys:File:Dir:FileSys:File::", status), "");
  EXPECT_EQ(status, KivoStatus(40, "Replicator: ",
                               loadString(kMsgBindingWrongClass, KivoString("Dir"),
                                          KivoString("Directory"))));
  // Comparing a text with a truth value reports 41, yet big.txt is still returned, so a kept
  // object alone does not mean that the evaluation succeeded.
  EXPECT_EQ(limit("S:L:FileSys:File:Files:FileSys:File::==A:FileSys:File::Text:T", status),
            "big.txt");
  EXPECT_EQ(status, KivoStatus(41, kMsgValuesNotComparable, KivoString("a text"),
                               KivoString("a truth value")));
  // An OMIT decodes without trouble but cannot be evaluated by itself: the result is empty and the
  // status becomes 39.
  Stipulator omit(status, "S:Omit_Big:FileSys:File:Big:FileSys:File:..OMIT");
  EXPECT_EQ(names(omit.evaluate(status, bindings, 1)), "");
  EXPECT_EQ(status, KivoStatus(39, "Stipulator"));
}

TEST(StipulatorUnaryStep, ReachingNoObjectMakesTheLimitFalse) {
  // The returned domain is not used; the call comes ahead of the binding and of the stored form
  // that names classes of TestFiles.
  FolderDomain::instance();
  KivoBindingStack bindings;
  bindings.Push(folderBinding("loose", "File", "loose.txt"));
  KivoStatus status;
  Stipulator limit(status, "S:Up:TestFiles:Directory:loose:TestFiles:File:"
                           "S=DirectoryObject.U=ParentDirectory:");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // A path that leads to no object is an ordinary outcome, unlike an unknown command name: no
  // objects and a good status.
  EXPECT_EQ(limit.evaluate(status, bindings, 0).Length(), 0u);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
}

} // namespace
