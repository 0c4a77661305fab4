// Object images written and read back, their failures, document-relative file names, and
// remote objects used as file-system objects.
#include "fake_remote_domain.h"
#include "record_domain.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/object_image.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

#include "kivo/foundation/shipped_resources.h"

#include <gtest/gtest.h>

namespace {

// Holds a local and a remote domain side by side, so that an image can name either of them by its
// first part. Each handle takes the address of its domain and therefore has to be declared after
// it.
class ObjectImages : public ShippedResources {
protected:
  void TearDown() override {
    // The document name is set through a free function and is not part of the fixture, so it would
    // carry over into the next test, also when an assertion ends a test early.
    setCurrentDocumentName("");
    ShippedResources::TearDown();
  }

  KivoClass fileClass() {
    KivoStatus status;
    return fileSys.getClass("File", status);
  }

  // Takes the default name "FileSys", which is the domain part of the local images below.
  RecordDomain files;
  KivoDomain fileSys{&files};
  FakeRemoteDomain remoteDomain{"Remote", 0};
  KivoDomain remote{&remoteDomain};
};

TEST_F(ObjectImages, AnObjectIsWrittenEscapedAndReadBackEqual) {
  const KivoObject report = makeRecord(fileSys, "File", {{"Filename", "/docs/My Report.txt"}});
  KivoStatus status;
  const KivoString image = report.writeImage(status);
  EXPECT_TRUE(status.isOk());
  // The slash, the blank and the dot are written as \x and their hexadecimal code, while letters
  // stay as they are. This keeps the characters of a value apart from the colons, commas and
  // equals signs that divide an image.
  EXPECT_EQ(image, "FileSys:File:Filename=\\x2Fdocs\\x2FMy\\x20Report\\x2Etxt");
  const KivoObject read(image, status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(read, report);
  // The hash of an object is the hash of its image, so a change to how images are written also
  // changes the hashes.
  EXPECT_EQ(hashObject(read), hashString(image));
}

TEST_F(ObjectImages, ImagesThatDoNotDescribeAnObjectFail) {
  // The rows follow the image from left to right: too few parts, an unknown domain, an unknown
  // class, then items that do not fit. Size is an attribute of File but stands in neither of its
  // argument lists, so "Size=3" fails with 50 like an unknown item.
  const struct {
    const char *image;
    KivoStatus expected;
  } cases[] = {
      {"FileSys", KivoStatus(62, loadString(kMsgBadObjectImage))},
      {"FileSys:File", KivoStatus(62, loadString(kMsgBadObjectImage))},
      {"Nowhere:File:Filename=a",
       KivoStatus(63, "The domain \"Nowhere\" was not found. kivo schema lists the domains.")},
      {"FileSys:Folder:Filename=a",
       KivoStatus(63, "The class Folder does not exist in the domain FileSys. kivo schema FileSys "
                      "lists its classes.")},
      {"FileSys:File:", KivoStatus(50, loadString(kMsgImageFitsNoArguments))},
      {"FileSys:File:Size=3", KivoStatus(50, loadString(kMsgImageFitsNoArguments))},
      {"FileSys:File:Filename=", KivoStatus(62, loadString(kMsgEmptyArgumentValue))},
  };
  for (const auto &row : cases) {
    KivoStatus status;
    // Capturing keeps the error lines out of the test log. The text is dropped because this test
    // checks the status and the undefined object.
    testing::internal::CaptureStderr();
    const KivoObject read(row.image, status);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, row.expected) << row.image;
    EXPECT_TRUE(read.isUndefined()) << row.image;
  }
}

TEST_F(ObjectImages, ItemsThatFitOnlyTheSecondListMakeTheObjectWithMode3) {
  KivoStatus status;
  testing::internal::CaptureStderr();
  const KivoObject read("FileSys:File:Name=plan,Folder=\\x2Fdocs", status);
  // The items are tried against the first list, Filename, before the second, Name and Folder. The
  // failed first try leaves its line on stderr even though the read then succeeds with an ok
  // status.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "*** Error in KivoAttributeValue: the 'Name' argument doesn't match the corresponding "
            " argument of its class\n");
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(read, makeRecord(fileSys, "File", {{"Name", "plan"}, {"Folder", "/docs"}}, 3));
}

TEST_F(ObjectImages, ImagesFromPartsNameFilesRelativeToTheCurrentDocument) {
  setCurrentDocumentName("/docs/plan.docx");
  EXPECT_EQ(getCurrentDocumentFolder(), "/docs");
  const KivoObject report = makeRecord(fileSys, "File", {{"Filename", "/docs/report.txt"}});
  KivoStatus status;
  // writeImage keeps the full path although a document is set. The shortening to the document's
  // folder belongs to makeObjectImage.
  EXPECT_EQ(report.writeImage(status), "FileSys:File:Filename=\\x2Fdocs\\x2Freport\\x2Etxt");

  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  report.getConstructorArguments(arguments, status);
  EXPECT_EQ(makeObjectImage(fileSys, fileClass(), arguments, ""),
            "FileSys:File:Filename=report\\x2Etxt");
  // After the call the caller's own sequence holds the shortened text, so code that still needs
  // the full path has to go through resolvedValueText. That works because the value keeps its type
  // FILENAME: "report.txt" is joined to "/docs" again.
  EXPECT_EQ(arguments[0].getText(), "report.txt");
  EXPECT_EQ(arguments[0].getType(), FILENAME);
  EXPECT_EQ(resolvedValueText(arguments[0]), "/docs/report.txt");
  // A STRING value comes back unchanged even when it looks like a relative path, since the type
  // decides and not the text.
  const KivoAttributeValue text(KivoAttribute("Note", STRING, KivoClass()), KivoString("sub/x"));
  EXPECT_EQ(resolvedValueText(text), "sub/x");
  // The second argument gives the direction: 1 takes the document's folder off the path, 0 puts it
  // in front.
  EXPECT_EQ(documentRelativePath("/docs/a/b.txt", 1), "a/b.txt");
  EXPECT_EQ(documentRelativePath("a/b.txt", 0), "/docs/a/b.txt");

  setCurrentDocumentName("");
  EXPECT_EQ(getCurrentDocumentName(), "");
  EXPECT_EQ(getCurrentDocumentFolder(), "");
}

TEST_F(ObjectImages, ParsingSplitsWithoutMakingAndKeepsItemsThatDoNotFit) {
  KivoDomain domain;
  KivoClass objectClass;
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  KivoString identifier;
  KivoStatus status;
  testing::internal::CaptureStderr();
  parseObjectImage("FileSys:File:Filename=\\x2Fa,Bogus", domain, objectClass, arguments, identifier,
                   status);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(domain, fileSys);
  EXPECT_EQ(objectClass, fileClass());
  // "Bogus" has no equals sign and matches no argument, yet it keeps its place as a value without
  // an attribute and the status stays ok. Callers have to check hasAttribute before they use an
  // entry.
  ASSERT_EQ(arguments.Length(), 2u);
  EXPECT_EQ(arguments[0].getText(), "/a");
  EXPECT_FALSE(arguments[1].hasAttribute());

  // An item part with "|" goes into identifier whole. The sequence is not cleared on this path:
  // its length is still 2 from the parse before, so a caller that reuses it must not take those
  // entries for arguments of this image.
  parseObjectImage("Remote:Item:shelf|7", domain, objectClass, arguments, identifier, status);
  EXPECT_EQ(identifier, "shelf|7");
  EXPECT_EQ(arguments.Length(), 2u);
}

TEST_F(ObjectImages, RemoteImageClassesAreNamedByTheirIdentifier) {
  KivoStatus status;
  const KivoObject item("Remote:Item:shelf|7", status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(item.getObjectId(), "shelf|7");
  EXPECT_EQ(item.writeImage(status), "Remote:Item:shelf|7");

  // Without "|" the items are read against the argument lists and the domain makes the object.
  const KivoObject keyed("Remote:Item:Key=k1", status);
  ASSERT_TRUE(status.isOk());
  // The word between the hash signs tells which argument list matched, Construct for the first and
  // Construct2 for the second. Values stay escaped in the query, as \x2Fp shows below.
  EXPECT_EQ(remoteDomain.lastQuery(), "#Construct# Key=k1 ");
  const KivoObject second("Remote:Item:Path=\\x2Fp", status);
  EXPECT_EQ(remoteDomain.lastQuery(), "#Construct2# Path=\\x2Fp ");

  // Mode 1 connects without arguments, so the server has neither an identifier nor items to write.
  // writeImage still returns the domain and class parts, but with status 62, so the text alone
  // does not show the failure.
  const KivoObject server(remote.getClass("Server", status), {}, status, 1);
  EXPECT_EQ(remoteDomain.lastQuery(), "#Connect# ");
  EXPECT_EQ(server.writeImage(status), "Remote:Server:");
  EXPECT_EQ(status, KivoStatus(62, loadString(kMsgNoImageArguments)));
}

TEST_F(ObjectImages, ARemoteObjectServesAsTheFileSystemObjectOfItsFirstTextArgument) {
  KivoStatus status;
  // Key unescapes to "/docs/a.txt". Asked for an attribute of the local File class, the remote
  // object is first turned into the File with that Filename, which then gives the answer.
  const KivoObject keyed("Remote:Item:Key=\\x2Fdocs\\x2Fa\\x2Etxt", status);
  ASSERT_TRUE(status.isOk());
  const KivoAttribute &filename = fileClass().findAttribute("Filename", status);
  const KivoAttributeValue value = keyed.getAttributeValue(filename, status);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(value.getText(), "/docs/a.txt");

  const KivoObject local = KivoObject::staticGetLocalObject(fileClass(), keyed, status);
  EXPECT_EQ(local, makeRecord(fileSys, "File", {{"Filename", "/docs/a.txt"}}));
  // A remote object is left as it is for a remote class.
  EXPECT_EQ(KivoObject::staticGetLocalObject(keyed.getClass(status), keyed, status), keyed);

  // This domain has the same schema and also a class File, but the conversion is refused with 63.
  // The domain of the class counts, not just its name.
  RecordDomain other("Elsewhere");
  const KivoClass elsewhere = KivoDomain(&other).getClass("File", status);
  EXPECT_TRUE(KivoObject::staticGetLocalObject(elsewhere, keyed, status).isUndefined());
  EXPECT_EQ(status, KivoStatus(63, loadString(kMsgNotLocalClass, "File")));

  // A server made without arguments has no text that could become a Filename, so this conversion
  // fails with a message of its own.
  const KivoObject server(remote.getClass("Server", status), {}, status, 1);
  EXPECT_TRUE(KivoObject::staticGetLocalObject(fileClass(), server, status).isUndefined());
  EXPECT_EQ(status, KivoStatus(63, loadString(kMsgNoLocalArguments)));
}

TEST_F(ObjectImages, ARelationshipOfAClassTheObjectCannotServeFailsWithALine) {
  RecordDomain other("Elsewhere");
  KivoStatus status;
  const KivoClass elsewhere = KivoDomain(&other).getClass("File", status);
  // Both ends belong to Elsewhere, so the remote object would have to become a File of that domain
  // first. The expected line carries the message of that conversion, and the caller gets the
  // undefined object.
  const KivoRelationship link(elsewhere, "Next", elsewhere, KivoUnaryRelationshipFunction());
  const KivoObject keyed("Remote:Item:Key=k", status);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(keyed.getUnaryRelatedObject(link, status).isUndefined());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "***Bad status in getUnaryRelatedObject:" +
                loadString(kMsgNotLocalClass, "File").str() + " - returning null object**\n");
}

} // namespace
