// Operands and DISPLAY commands evaluated against the file-system domain over a real folder:
// root/docs/report.txt, opened as the command "docFile".
#include "kivo/command/attribute_primary.h"
#include "kivo/command/field.h"
#include "kivo/command/general_primary.h"

#include "command_fixtures.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kivo_test::PlainSource;

// With docFile bound to docs/report.txt, this form goes from the file to its superclass
// DirectoryObject, then through ParentDirectory to the folder, and reads its SimpleName, which
// gives docs. The tests also expect it back character for character from encode, closing colon
// included.
constexpr const char *kPartExample =
    "F:docFile:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAP:";

class FileSysEvaluation : public ShippedResources {
protected:
  // The order matters: the domain is registered before bind looks up a class in it, and the file
  // is on disk before an object is made for it. A failed registration ends the set-up before the
  // binding is pushed.
  void SetUp() override {
    ShippedResources::SetUp();
    KivoStatus status;
    registerFileSysDomain(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    report = folder.write("docs/report.txt", "Hello, world!");
    bindings.Push(bind("docFile", "File", report));
  }

  // The command `name` over the class, bound to the object that names the file.
  SourceBinding bind(const char *name, const char *className, const std::filesystem::path &path) {
    KivoStatus status;
    const KivoClass objectClass = getFileSysClass(className, status);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    // The path is the one argument, given as the value of the first construct attribute of the
    // class, so the same code serves File and Directory.
    arguments.Append(
        KivoAttributeValue(objectClass.getConstructAttributes()[0], KivoString(path.string())));
    const KivoObject object =
        getFileSysDomainHandle(status).makeObject(objectClass, arguments, status, 2);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    // The binding is put together by hand from a name, a class and an object. No OPEN command is
    // decoded or evaluated, so a failure in these tests points at the operand or the field.
    return SourceBinding(GeneralSource(PlainSource('C', name, objectClass)), object);
  }

  // Decodes the operand and evaluates it against the fixture's bindings. A decoding failure is
  // reported here; what evaluation leaves in status is for the caller to check, since some tests
  // expect it to fail.
  KivoValue operandValue(const char *stored, KivoStatus &status) {
    KivoString text(stored);
    const GeneralPrimary operand(status, text, false);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    return operand.evaluate(status, bindings);
  }

  // Does for a DISPLAY field what operandValue does for an operand, and leaves the field's image
  // in the member for the caller to read afterwards.
  KivoValue fieldValue(const char *stored, KivoStatus &status,
                       const KivoGraphic *specification = nullptr) {
    const Field field(status, stored);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    // Emptied before each evaluation, so that a test making several calls can't take an earlier
    // call's image for this one's.
    image = KivoString();
    return field.evaluate(status, bindings, specification, image);
  }

  // Members are destroyed in reverse order, so the bindings go before the folder that their
  // objects name.
  kivo_test::TempDir folder;
  std::filesystem::path report;
  KivoBindingStack bindings;
  KivoString image;
};

TEST_F(FileSysEvaluation, OperandsFollowSuperclassAndUnarySteps) {
  // Two steps up from root/docs/report.txt end at the temporary root, whose name is known only at
  // run time.
  const std::string folderName = folder.path().filename().string();
  // The row with Unix as its domain is expected to find the same docFile binding, although that
  // was made under FileSys. The last row names the superclass DirectoryObject, which the File
  // object serves as well.
  const struct {
    const char *stored;
    std::string value;
  } cases[] = {
      {"AdocFile:FileSys:File::SimpleName", "report.txt"},
      {"AdocFile:FileSys:File::Text", "Hello, world!"},
      {"AdocFile:FileSys:File:U=ParentDirectory:SimpleName", "docs"},
      {"AdocFile:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName", "docs"},
      {"AdocFile:Unix:File:U=ParentDirectory.U=ParentDirectory:SimpleName", folderName},
      {"AdocFile:FileSys:DirectoryObject::Extension", "txt"},
  };
  // The status is new for each row, so one failure doesn't spill into the rows after it.
  for (const auto &c : cases) {
    KivoStatus status;
    EXPECT_EQ(operandValue(c.stored, status).getText().str(), c.value) << c.stored;
    EXPECT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
  }

  // Without a source name the operand reads the object a condition hands it.
  KivoStatus status;
  KivoString text("A:FileSys:File:U=ParentDirectory:SimpleName");
  const GeneralPrimary unnamed(status, text, false);
  // The top binding is docFile, the one SetUp pushed, so the object handed over is report.txt and
  // one step up gives docs.
  EXPECT_EQ(unnamed.evaluateOn(status, bindings.Top().getObject(), bindings).getText().str(),
            "docs");
  EXPECT_TRUE(status.isOk());
}

TEST_F(FileSysEvaluation, DisplayWritesThroughItsModifier) {
  KivoStatus status;
  const Field example(status, kPartExample);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(example.encode(status).str(), kPartExample);
  // The description keeps the command, the relationship and the attribute, and leaves out the
  // domain, the class and the superclass step. The static describeStoredForm gives the same text
  // without the angle brackets.
  EXPECT_EQ(example.describe(status).str(), "<docFile.ParentDirectory.SimpleName>");
  EXPECT_EQ(Field::describeStoredForm(status, kPartExample).str(),
            "docFile.ParentDirectory.SimpleName");

  EXPECT_EQ(fieldValue(kPartExample, status).getText().str(), "docs");
  EXPECT_TRUE(status.isOk());
  // A field that starts with F leaves the image empty; the link test below covers X, which fills
  // it.
  EXPECT_EQ(image.str(), "");
  // The file holds "Hello, world!", so this modifier has to raise the letters and drop the comma
  // and the exclamation mark, while the blank stays.
  EXPECT_EQ(fieldValue("F:docFile:FileSys:File::Text:SUNP:", status).getText().str(),
            "HELLO WORLD");
  EXPECT_EQ(fieldValue("F:docFile:FileSys:File::NamePrefix:SCAA:", status).getText().str(),
            "Report");
}

TEST_F(FileSysEvaluation, LinkOptionsAddTheImageOfTheObjectReached) {
  KivoStatus status;
  EXPECT_EQ(fieldValue("X:docFile:FileSys:File::SimpleName:SAAA:", status).getText().str(),
            "report.txt");
  EXPECT_TRUE(status.isOk());
  // The image starts with the domain and class of the object that was reached, and further on
  // holds the file's name.
  EXPECT_TRUE(image.str().starts_with("FileSys:File:")) << image;
  EXPECT_NE(image.str().find("report"), std::string::npos) << image;

  // The value is dropped, as only the image counts here. The steps lead from the file to its
  // folder, so the image must name the class Directory and not the File that the field started
  // from.
  fieldValue("X:docFile:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAA:", status);
  EXPECT_TRUE(image.str().starts_with("FileSys:Directory:")) << image;
}

TEST_F(FileSysEvaluation, PicturesAreAskedForWithTheSpecification) {
  KivoStatus status;
  // fieldValue passes a null specification unless told otherwise. A Graphic attribute then gives
  // no value, and the status is 43 from Field.
  EXPECT_EQ(fieldValue("F:docFile:FileSys:File::Graphic:GAA:", status).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(43, "Field"));
}

TEST_F(FileSysEvaluation, ReferencesFailOnMissingOrWrongBindings) {
  // Pushed on top of docFile, so the stack now holds two names and the lookup has to go by name,
  // not by position.
  bindings.Push(bind("someDir", "Directory", folder.path()));
  const KivoStatus wrongClass(40, "Replicator: ",
                              loadString(kMsgBindingWrongClass, KivoString("someDir"),
                                         KivoString("Directory")));
  // The prefix "Replicator: " is 12 characters long. A longer message proves that the text itself
  // was loaded; otherwise the comparisons below could hold between two messages that both lack it.
  ASSERT_GT(wrongClass.getMessage().length(), 12);
  // Names are matched by letter case, so neither docFILE nor docfile finds docFile. The someDir
  // rows find their name, but its class Directory can't stand in for File.
  const struct {
    const char *stored;
    KivoStatus expected;
  } cases[] = {
      {"AdocFILE:FileSys:File::SimpleName", KivoStatus(42, kMsgNameNotOpened, "docFILE")},
      {"F:docfile:FileSys:File::SimpleName:SAAA:", KivoStatus(42, kMsgNameNotOpened, "docfile")},
      {"AsomeDir:FileSys:File::SimpleName", wrongClass},
      {"F:someDir:FileSys:File::SimpleName:SAAA:", wrongClass},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    // The first letter of the stored form tells the two kinds apart: A is an operand, and the
    // other rows here are fields.
    const KivoValue value =
        c.stored[0] == 'A' ? operandValue(c.stored, status) : fieldValue(c.stored, status);
    EXPECT_EQ(status, c.expected) << c.stored;
    EXPECT_EQ(value.getType(), UNDEFINED) << c.stored;
  }
  // A command over a subclass serves a reference to its superclass.
  KivoStatus status;
  EXPECT_EQ(operandValue("AsomeDir:FileSys:DirectoryObject::SimpleName", status).getText().str(),
            folder.path().filename().string());
}

TEST_F(FileSysEvaluation, DecodingNamesTheMissingPart) {
  // Each message goes on with where `kivo schema` lists the names there are.
  const std::string noAttribute = loadString(kMsgNoSuchAttribute, "Size").str() +
                                  " kivo schema FileSys File lists its attributes and relationships.";
  const struct {
    const char *stored;
    int code;
    std::string message;
  } cases[] = {
      {"F:d:FileSys:File::Size:NIA:", 37, noAttribute},
      {"F:d:FileSys:File:U=ParentDirectory:SimpleName:SAAA:", 63,
       "The relationship \"ParentDirectory\" of the class File was not found. kivo schema FileSys "
       "File lists its attributes and relationships."},
      {"F:d:FileSystem:File::SimpleName:SAAA:", 63,
       "The domain \"FileSystem\" was not found. kivo schema lists the domains."},
  };
  // The fields are decoded and not evaluated, so the name d needs no binding. A missing attribute
  // gives code 37, a missing relationship or domain 63.
  for (const auto &c : cases) {
    KivoStatus status;
    const Field field(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    EXPECT_EQ(status.getMessage().str(), c.message) << c.stored;
  }
}

} // namespace
