/*
 * Runs the file-system domain over files written to a temporary folder and checks the folders,
 * files and delimited records it presents as objects. Objects are made from a file name through
 * open, or from a file name and a key through findRecord. They are then read through attribute and
 * related, which look up a "Class.Member" name in the schema. The registered domain, the current
 * document name and the stderr capture belong to the whole process, so the fixture sets them up
 * and clears them around each test. A test that replaces one of them must leave it in a state
 * TearDown can handle.
 */
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/delimited_file.h"
#include "kivo/domain/filesys/file_record.h"
#include "kivo/domain/filesys/file_record_schema.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/domain/filesys/open_with_shell.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/shipped_resources.h"
#include "support/temp_dir.h"

#include "host/win32/shell.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins code and message so that one comparison covers both and a failed check prints both.
std::string describe(const KivoStatus &status) {
  return std::to_string(status.getCode()) + " " + status.getMessage().str();
}

// Every test starts with the file-system domain registered, as start-up leaves it, and removes
// it again so that no domain outlives its test.
class FileSysDomain : public ShippedResources {
protected:
  // The resources of the base class are set up before the domain is registered, and TearDown
  // undoes the steps in reverse order.
  void SetUp() override {
    ShippedResources::SetUp();
    KivoStatus status;
    registerFileSysDomain(status);
    ASSERT_TRUE(status.isOk());
    // gtest allows one stderr capture at a time, so a test that wants to read stderr must first
    // end this one and must start another before it returns.
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    // Ends whichever capture is running and drops its text. Without this the capture in the next
    // SetUp would abort the run.
    testing::internal::GetCapturedStderr();
    // The document name decides where relative file names are looked for, so a name left behind
    // would change the results of later tests.
    setCurrentDocumentName(KivoString());
    deleteAllDomains();
    ShippedResources::TearDown();
  }

  // The handle is looked up on each call instead of being kept in the fixture, so it stays right
  // when a test deletes the domain and registers it again.
  KivoDomain domain() {
    KivoStatus status;
    return getFileSysDomainHandle(status);
  }
  // A failed lookup is recorded as a test failure but does not stop the test; the class that came
  // back is still returned.
  KivoClass fileSysClass(const char *name) {
    KivoStatus status;
    const KivoClass found = getFileSysClass(name, status);
    EXPECT_TRUE(status.isOk()) << name;
    return found;
  }
  // An object made from its file name, as an OPEN command makes it.
  KivoObject open(const char *className, const std::string &fileName, KivoStatus &status) {
    // Only the first construct attribute of the class is given a value, the file name. A
    // FileRecord also needs its key and is made by findRecord instead.
    const KivoClass objectClass = fileSysClass(className);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    arguments.Append(
        KivoAttributeValue(objectClass.getConstructAttributes()[0], KivoString(fileName)));
    return domain().makeObject(objectClass, arguments, status, 2);
  }
  // For tests in which making the object must succeed. The check does not stop the test, so a
  // failure here can lead to further ones below.
  KivoObject open(const char *className, const std::string &fileName) {
    KivoStatus status;
    KivoObject object = open(className, fileName, status);
    EXPECT_TRUE(status.isOk()) << fileName << ": " << status.getMessage();
    return object;
  }
  // The record of the file with the key, as a stored FileRecord is found again.
  KivoObject findRecord(const std::string &fileName, const char *key, KivoStatus &status) {
    // The values are paired with the arguments by position: the file name is number 0 and the key
    // is number 1.
    const QX_TUnboundedSequence<KivoAttribute> &arguments = fileRecordConstructorArguments();
    QX_TUnboundedSequence<KivoAttributeValue> values;
    values.Append(KivoAttributeValue(arguments[0], KivoString(fileName)));
    values.Append(KivoAttributeValue(arguments[1], KivoString(key)));
    return domain().makeObject(fileSysClass("FileRecord"), values, status, 2);
  }
  // A member as a command names it: by its class and its name.
  KivoString attribute(const KivoObject &object, const char *member, KivoStatus &status) {
    // The attribute comes from the class written in the member name, not from the class of the
    // object. That lets a test ask a folder for "File.Text" and see the error.
    const KivoAttribute found = memberClass(member).findAttribute(memberName(member), status);
    return object.getAttributeValue(found, status).getText();
  }
  // For reads that must succeed; the member name and the message are printed if the status is not
  // ok.
  std::string attribute(const KivoObject &object, const char *member) {
    KivoStatus status;
    const KivoString value = attribute(object, member, status);
    EXPECT_TRUE(status.isOk()) << member << ": " << status.getMessage();
    return value.str();
  }
  // Returns whatever was collected even if the status reports an error. The test of the overlong
  // record needs both, the records before the problem and the status.
  QX_TUnboundedSequence<KivoObject> related(const KivoObject &object, const char *member,
                                            KivoStatus &status) {
    const KivoRelationship relationship = memberClass(member).findRelationship(
        memberName(member), status, KivoRelationshipList::Nary);
    QX_TUnboundedSequence<KivoObject> result;
    KivoString extra1, extra2;
    object.getNaryRelatedObjects(result, relationship, status, extra1, extra2);
    return result;
  }

  kivo_test::TempDir dir;

private:
  // "Class.Member"
  KivoClass memberClass(const std::string &member) {
    // "File.Text" gives "File". The temporary string behind c_str() lives until the whole
    // expression is done, so the pointer is valid during the call.
    return fileSysClass(member.substr(0, member.find('.')).c_str());
  }
  KivoString memberName(const std::string &member) {
    // "File.Text" gives "Text". With no dot, find returns npos and adding 1 wraps to 0, so the
    // whole string would be used as the name.
    return KivoString(member.substr(member.find('.') + 1));
  }
};

// A template walks a folder: REPEAT over Contents, with DISPLAYs of SimpleName and Text, and a
// nested REPEAT over Records with a DISPLAY of Field01.
TEST_F(FileSysDomain, WalksAFolderTreeAsATemplateDoes) {
  // The first line sets the delimiter and yields no record, yet it stays part of Text. The
  // expected text also shows that "\r\n" is read as "\n" and that the last line end is dropped.
  dir.write("tree/people.csv", "#FIELD_DELIMITER ,\r\nAnn,7\r\nBob,9\r\n");
  // This file and the next need a file system that tells upper from lower case; otherwise the
  // second write would replace the first and the count of four would fail.
  dir.write("tree/Notes.txt", "first line\nsecond line\n");
  dir.write("tree/notes.txt", "lower case twin\n");
  // Contents lists only the direct entries of a folder, so sub is counted and deep.txt must not
  // show up in the report.
  dir.write("tree/sub/deep.txt", "deep\n");
  const KivoObject tree = open("Directory", (dir.path() / "tree").string());

  std::string report;
  KivoStatus status;
  const QX_TUnboundedSequence<KivoObject> entries = related(tree, "Directory.Contents", status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(entries.Length(), 4u);
  // Names that differ only in case are two files.
  EXPECT_NE(entries[0], entries[1]);
  for (std::uint32_t i = 0; i < entries.Length(); ++i) {
    const KivoObject &entry = entries[i];
    report += "[" + attribute(entry, "DirectoryObject.SimpleName") + "]";
    // Each read has its own status because reading Text from the folder sub is meant to fail. The
    // report then shows the code, here <62>, in place of the text.
    KivoStatus textStatus;
    const KivoString text = attribute(entry, "File.Text", textStatus);
    report += textStatus.isOk() ? "{" + text.str() + "}"
                                : "<" + std::to_string(textStatus.getCode()) + ">";
    KivoStatus recordStatus;
    // The status is not checked here: for the folder sub the sequence is empty and its report line
    // simply ends.
    const QX_TUnboundedSequence<KivoObject> records = related(entry, "File.Records", recordStatus);
    for (std::uint32_t r = 0; r < records.Length(); ++r)
      report += " " + attribute(records[r], "FileRecord.Field01");
    report += "\n";
  }
  // Field01 is "first" for the line "first line", which is split at the blank, but "Ann" for
  // "Ann,7", where the file has set a comma. The entries must also come in exactly this order.
  EXPECT_EQ(report, "[Notes.txt]{first line\nsecond line} first second\n"
                    "[notes.txt]{lower case twin} lower\n"
                    "[people.csv]{#FIELD_DELIMITER ,\nAnn,7\nBob,9} Ann Bob\n"
                    "[sub]<62>\n");
}

TEST_F(FileSysDomain, NamesAreReadThroughTheSchema) {
  const std::string folder = dir.path().string();
  // Two dots tell the name parts apart: NamePrefix stops at the first dot and gives "report",
  // while NameMinusExtension stops at the last and gives "report.final".
  dir.write("report.final.doc", "");
  const KivoObject file = open("File", folder + "/report.final.doc");
  EXPECT_EQ(attribute(file, "DirectoryObject.SimpleName"), "report.final.doc");
  EXPECT_EQ(attribute(file, "DirectoryObject.FullName"), folder + "/report.final.doc");
  EXPECT_EQ(attribute(file, "DirectoryObject.NamePrefix"), "report");
  EXPECT_EQ(attribute(file, "DirectoryObject.NameMinusExtension"), "report.final");
  EXPECT_EQ(attribute(file, "DirectoryObject.Extension"), "doc");
}

// Each names the file or folder, and where a relative name was looked for: beside the template.
TEST_F(FileSysDomain, ObjectsThatCannotBeMadeSayWhy) {
  const std::string folder = dir.path().string();
  const std::string file = dir.write("a.txt", "a").string();
  const std::string missing = folder + "/missing.txt";
  // Plan.docx is never written to disk. Only the folder part of the document name matters for
  // finding relative names.
  setCurrentDocumentName(KivoString(folder + "/Plan.docx"));
  const std::string relative = "; a relative name starts at the template's folder.";
  struct Case {
    const char *className;
    std::string fileName;
    int code;
    std::string message;
  };
  // In these rows File and Directory fail with 59 whatever the reason, while DirectoryObject gives
  // 62 for an empty name and 55 for a missing one. An absolute name is reported alone; a relative
  // one is followed by the full path that was tried, so "missing.txt" is reported at the same path
  // that the variable missing holds.
  for (const Case &c : std::vector<Case>{
           {"File", folder, 59, folder + " is a folder, not a file."},
           {"File", "/dev/null", 59, "/dev/null is neither a file nor a folder."},
           {"File", missing, 59, "The file " + missing + " was not found."},
           {"File", "sub/missing.txt", 59,
            "The file sub/missing.txt was not found at " + folder + "/sub/missing.txt" + relative},
           {"File", "", 59, "The file name is empty."},
           {"Directory", file, 59, file + " is a file, not a folder."},
           {"Directory", "gone", 59,
            "The folder gone was not found at " + folder + "/gone" + relative},
           {"Directory", missing, 59, "The folder " + missing + " was not found."},
           {"DirectoryObject", "", 62, "Used empty file name"},
           {"DirectoryObject", missing, 55, "The file or folder " + missing + " was not found."},
           {"DirectoryObject", "missing.txt", 55,
            "The file or folder missing.txt was not found at " + missing + relative},
       }) {
    // A new status for each row keeps the code of one row from passing as the result of the next.
    KivoStatus status;
    EXPECT_TRUE(open(c.className, c.fileName, status).isUndefined()) << c.fileName;
    EXPECT_EQ(status.getCode(), c.code) << c.className << " " << c.fileName;
    EXPECT_EQ(status.getMessage().str(), c.message);
  }
}

TEST_F(FileSysDomain, AttributesOfTheWrongClassAreErrors) {
  const KivoObject folder = open("Directory", dir.path().string());
  KivoStatus status;
  // The returned text is empty, and the status carries 62 with the class of the object that was
  // asked, not the class the attribute belongs to.
  EXPECT_EQ(attribute(folder, "File.Text", status).str(), "");
  EXPECT_EQ(describe(status), describe(KivoStatus(62, kMsgNotFile, KivoString("Directory"))));

  // The record is built in memory and x.txt is never written, so the class check is tested without
  // reading a file.
  const KivoDelimitedRecord record("a b", ' ', {{0, 0}, {2, 2}}, nullptr);
  const KivoObject fileRecord = makeObject(KivoFileRecord(status, "x.txt", record));
  attribute(fileRecord, "DirectoryObject.SimpleName", status);
  EXPECT_EQ(describe(status),
            describe(KivoStatus(62, kMsgNotDirectoryObject, KivoString("FileRecord"))));
  attribute(folder, "FileRecord.Field01", status);
  EXPECT_EQ(describe(status), describe(KivoStatus(62, kMsgNotFileRecord, KivoString("Directory"))));
}

TEST_F(FileSysDomain, TextOfAFileThatCannotBeReadIsAlwaysTheMarker) {
  const std::string name = dir.write("gone.txt", "text").string();
  KivoStatus status;
  KivoFileSysObject file(status, name, false);
  ASSERT_TRUE(status.isOk());
  // The file has to exist while the object is made and be gone before its text is first read. The
  // status stays ok, so the marker text is the only sign of the failure, and the second call must
  // give it again.
  std::filesystem::remove(name);
  EXPECT_EQ(file.getText(status).str(), ">>ERROR: COULDN'T OPEN FILE<<");
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(file.getText(status).str(), ">>ERROR: COULDN'T OPEN FILE<<");
}

// The Text attribute of a file larger than the bound fails, every time it is asked, naming the
// file; a sparse file makes one of 3 GB without writing it.
TEST_F(FileSysDomain, TextOfAFileTooLargeFailsNamingIt) {
  const std::string name = dir.write("huge.txt", "").string();
  // 3 << 30 is 3,221,225,472, more than a 32-bit int can hold, so the shift is done in
  // std::uintmax_t.
  std::filesystem::resize_file(name, std::uintmax_t{3} << 30);
  const KivoObject file = open("File", name);
  for (int ask = 0; ask < 2; ++ask) {
    KivoStatus status;
    EXPECT_EQ(attribute(file, "File.Text", status).str(), "");
    EXPECT_EQ(status.getCode(), 62);
    // Only the presence of the file name is checked, so the rest of the message may change without
    // breaking this test.
    EXPECT_NE(status.getMessage().str().find(name), std::string::npos) << status.getMessage();
  }
}

TEST_F(FileSysDomain, ParentOfAFileIsItsFolder) {
  const std::string folder = (dir.path() / "sub").string();
  const KivoObject file = open("File", dir.write("sub/a.txt", "").string());
  const KivoClass fileClass = fileSysClass("File");
  KivoStatus status;
  // ParentDirectory leads to one object, so it is looked up in the unary list, while related
  // always searches the n-ary one.
  const KivoRelationship &parentLink = fileClass.findRelationship(
      KivoString("ParentDirectory"), status, KivoRelationshipList::Unary);
  const KivoObject parent = domain().getUnaryRelatedObject(parentLink, file.getBody(), status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The parent is a full Directory object and not just a path, so its own attributes can be read
  // as well.
  EXPECT_EQ(parent.getClass(status), fileSysClass("Directory"));
  EXPECT_EQ(attribute(parent, "DirectoryObject.FullName"), folder);
  EXPECT_EQ(attribute(parent, "DirectoryObject.SimpleName"), "sub");
}

TEST_F(FileSysDomain, RecordsAreFoundByTheirKey) {
  // "#KEY_FIELDS 2" makes the second field the key. Ann and Cid then share the key 7, and the
  // first of them in the file is the one found.
  const std::string name =
      dir.write("people.txt", "#KEY_FIELDS 2\nAnn 7 first\nBob 9\nCid 7 second\n").string();
  KivoStatus status;
  const KivoObject record = findRecord(name, "7", status);
  ASSERT_FALSE(record.isUndefined()) << status.getMessage();
  EXPECT_EQ(attribute(record, "FileRecord.Field01"), "Ann");
  EXPECT_EQ(attribute(record, "FileRecord.Field03"), "first");
  // A field past the end of the record gives this text with an ok status, so a caller cannot tell
  // it from data by the status.
  EXPECT_EQ(attribute(record, "FileRecord.Field04"), "<FIELD INDEX OUT OF RANGE>");
  EXPECT_EQ(attribute(record, "FileRecord.UniqueKey"), "7");
  EXPECT_EQ(attribute(record, "FileRecord.Filename"), name);
  EXPECT_EQ(attribute(record, "FileRecord.Text"), "Ann 7 first");

  // An unknown key and an empty file name are separate errors: 46 when no record has the key, 62
  // when there is no file to look in.
  EXPECT_TRUE(findRecord(name, "5", status).isUndefined());
  EXPECT_EQ(describe(status), describe(KivoStatus(46, kMsgFileRecordNotFound)));
  EXPECT_TRUE(findRecord("", "7", status).isUndefined());
  EXPECT_EQ(describe(status), describe(KivoStatus(62, kMsgFileRecordWithoutName)));
}

TEST_F(FileSysDomain, ALongKeyIsShortenedAndStillFindsItsRecordAndItsImageStaysShort) {
  // Two records whose keys differ only past the part a key keeps.
  const std::string common(1000, 'k');
  // Both lines begin with the same 1000 bytes, so keys that were merely cut off would be equal and
  // the second record could not be found.
  const std::string name =
      dir.write("long.txt", common + "1 first\n" + common + "2 second\n").string();
  KivoStatus status;
  const KivoObject file = open("File", name);
  const QX_TUnboundedSequence<KivoObject> records = related(file, "File.Records", status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  ASSERT_EQ(records.Length(), 2U);
  std::vector<std::string> keys;
  for (std::uint32_t i = 0; i < records.Length(); ++i) {
    const std::string key = attribute(records[i], "FileRecord.UniqueKey");
    // The shortened key fills the limit exactly and still starts with the beginning of the
    // original key.
    EXPECT_EQ(key.size(), kMaxRecordKeyBytes);
    EXPECT_EQ(key.substr(0, 10), "kkkkkkkkkk");
    // The bound is made of the key limit and the length of the file name, so it does not grow with
    // the length of the record.
    EXPECT_LT(records[i].writeImage(status).length(),
              2 * static_cast<int>(kMaxRecordKeyBytes) + static_cast<int>(name.size()));
    keys.push_back(key);
  }
  // This stops the test because, with equal keys, findRecord would return the first record and the
  // last check would fail for a misleading reason.
  ASSERT_NE(keys[0], keys[1]);
  // A stored record is found again by the key it was stored with.
  const KivoObject second = findRecord(name, keys[1].c_str(), status);
  ASSERT_FALSE(second.isUndefined()) << status.getMessage();
  EXPECT_EQ(attribute(second, "FileRecord.Field02"), "second");
}

TEST_F(FileSysDomain, ARecordLongerThanTheLimitEndsTheRecordsWithAMessageNamingTheFile) {
  // "a 1\n" takes 4 bytes, so the long record starts at byte 4 counted from 0. It is one byte over
  // the limit, and "b 2" after it must not be read.
  const std::string name =
      dir.write("lines.txt", "a 1\n" + std::string(kMaxRecordBytes + 1, 'x') + "\nb 2\n").string();
  const KivoObject file = open("File", name);
  KivoStatus status;
  // Ends the capture begun in SetUp and starts a new one, so that errors holds only what reading
  // the records prints.
  testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  const QX_TUnboundedSequence<KivoObject> records = related(file, "File.Records", status);
  const std::string errors = testing::internal::GetCapturedStderr();
  // TearDown ends a capture, so one has to be running again before the test can leave.
  testing::internal::CaptureStderr();
  // The same sentence is expected twice, on stderr after "*** Error: " and as the message of the
  // status.
  const std::string problem = "the record at byte 4 of " + name + " is longer than " +
                              std::to_string(kMaxRecordBytes) +
                              " bytes; it and the records after it are not read";
  EXPECT_NE(errors.find("*** Error: " + problem + "\n"), std::string::npos) << errors;
  EXPECT_EQ(status.getCode(), 62);
  EXPECT_EQ(status.getMessage().str(), problem);
  // The record before the overlong one is still delivered, although the status is an error.
  ASSERT_EQ(records.Length(), 1U);
  EXPECT_EQ(attribute(records[0], "FileRecord.Field01"), "a");
}

TEST_F(FileSysDomain, FileRecordsAreTheSameWhenFileAndKeyAre) {
  KivoStatus status;
  const std::vector<KivoFieldSpan> spans{{0, 0}, {2, 3}};
  // first and sameKey differ in their text, "k one" against "k two", but share file and key and so
  // are equal. Neither a.txt nor b.txt has to exist for this.
  const KivoFileRecord first(status, "a.txt", KivoDelimitedRecord("k one", ' ', spans, nullptr));
  const KivoFileRecord sameKey(status, "a.txt", KivoDelimitedRecord("k two", ' ', spans, nullptr));
  const KivoFileRecord otherFile(status, "b.txt",
                                 KivoDelimitedRecord("k one", ' ', spans, nullptr));
  EXPECT_EQ(first, sameKey);
  EXPECT_NE(first, otherFile);
}

TEST_F(FileSysDomain, OpenWithShellOpensFilesButNotFolders) {
  // The list of recorded shell calls outlives a test, so it is emptied before calls are counted.
  host::win32::clearShellOpenCalls();
  const std::string file = dir.write("a.txt", "").string();
  KivoStatus status;
  openWithShell(status, KivoString(dir.path().string()));
  EXPECT_EQ(describe(status), describe(KivoStatus(8, kMsgCannotOpenFolder)));
  // The status still holds the error from the folder, so the ok result also shows that a
  // successful call clears it.
  openWithShell(status, KivoString(file));
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  // Two calls of openWithShell have been made but one shell call is recorded: the folder was
  // refused before it reached the shell.
  ASSERT_EQ(host::win32::shellOpenCalls().size(), 1u);
  EXPECT_EQ(host::win32::shellOpenCalls()[0].file, file);
  openWithShell(status, KivoString(file + ".missing"));
  EXPECT_EQ(status.getCode(), 55);
}

TEST_F(FileSysDomain, ClassesAreFoundOnceTheDomainIsRegistered) {
  // Undoes the registration made in SetUp, so that the lookup meets a process without the domain.
  deleteAllDomains();
  KivoStatus status;
  EXPECT_EQ(getDirectoryClass(status), KivoClass::undefinedClass());
  EXPECT_EQ(status.getCode(), 63);
  // The lookup that failed with 63 must not be remembered: after registration the same call finds
  // the class, and the old error is gone from the status.
  registerFileSysDomain(status);
  EXPECT_EQ(getDirectoryClass(status).getName().str(), "Directory");
  EXPECT_TRUE(status.isOk());
}

// Lookups are kept between calls: each change of the domain's names or schema is seen.
TEST_F(FileSysDomain, ClassLookupsFollowChangesOfTheDomain) {
  const KivoClass first = fileSysClass("Directory");
  EXPECT_EQ(fileSysClass("Directory"), first);

  // The class was looked up just before, so a kept result that ignored the removal would still be
  // returned here.
  domain().removeClassName("Directory");
  KivoStatus status;
  EXPECT_EQ(getDirectoryClass(status), KivoClass::undefinedClass());
  EXPECT_EQ(status.getCode(), 63);
  // The name now leads to another class. getDirectoryClass goes by the name, so it returns the
  // File class.
  domain().addClassName("Directory", fileSysClass("File"));
  EXPECT_EQ(getDirectoryClass(status), fileSysClass("File"));
  EXPECT_TRUE(status.isOk());

  // A retired schema lives on, so the reloaded classes cannot share its addresses.
  domain().getBody()->retireSchema();
  const KivoClass reloaded = fileSysClass("Directory");
  EXPECT_NE(reloaded, first);
  EXPECT_EQ(reloaded.getName().str(), "Directory");
  // The classes are new, but they must still belong to the domain body that was there before the
  // reload.
  EXPECT_EQ(fileSysClass("FileRecord").getDomain().getBody(), domain().getBody());
}

TEST_F(FileSysDomain, SchemaHasItsClassesAndMembersInOrder) {
  // The dump repeats inherited members under each derived class, which is why these pieces are
  // used three times below.
  const std::string names = "    attribute SimpleName\n    attribute FullName\n"
                            "    attribute NamePrefix\n    attribute NameMinusExtension\n"
                            "    attribute Extension\n";
  const std::string parent = "    unary_relationship ParentDirectory, Directory\n";
  // Builds the lines for Field01 to Field30; numbers below 10 get a leading zero.
  std::string fields;
  for (int field = 1; field <= 30; ++field)
    fields +=
        std::string("    attribute Field") + (field < 10 ? "0" : "") + std::to_string(field) + "\n";
  testing::internal::CaptureStdout();
  dumpDomainSchemas();
  // The dump is compared character by character, including the blank after "from DirectoryObject".
  // Within a class the attributes come before the relationships, so File lists Text and Graphic
  // ahead of the inherited ParentDirectory.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "domain FileSys\n"
            "class DirectoryObject\n\n" +
                names + parent + "class Directory, from DirectoryObject \n\n" + names + parent +
                "    nary_relationship Contents, DirectoryObject\n"
                "class File, from DirectoryObject \n\n" +
                names + "    attribute Text\n    attribute Graphic\n" + parent +
                "    nary_relationship Records, FileRecord\n"
                "class FileRecord\n\n    attribute Text\n" +
                fields + "    attribute UniqueKey\n    attribute Filename\n");
}

TEST_F(FileSysDomain, RelativeNamesAreFoundNextToTheCurrentDocument) {
  const std::string folder = dir.path().string();
  // Both records have the key k1, so the search below must return the first one.
  const std::string data =
      dir.write("data/people.txt", "#KEY_FIELDS 1\nk1 first\nk1 second\n").string();
  setCurrentDocumentName(KivoString(folder + "/Plan.docx"));
  // A backslash is accepted as a separator, and FullName then gives the absolute path with forward
  // slashes.
  const KivoObject file = open("File", "data\\people.txt");
  EXPECT_EQ(attribute(file, "DirectoryObject.FullName"), data);

  KivoStatus status;
  const KivoObject record = findRecord("data/people.txt", "k1", status);
  ASSERT_FALSE(record.isUndefined()) << status.getMessage();
  EXPECT_EQ(attribute(record, "FileRecord.Filename"), data);
  EXPECT_EQ(attribute(record, "FileRecord.Field02"), "first");

  // Stored arguments name the file relative to the document; the key stays as it is.
  for (const KivoObject &object : {file, record}) {
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    object.getConstructorArguments(arguments, status);
    // With 1 the absolute path becomes relative to the document's folder, here "data/people.txt".
    // With 0, further down, the same arguments are turned back into the absolute path.
    object.getBody()->adjustFileArguments(arguments, 1);
    EXPECT_EQ(arguments[0].getText().str(), "data/people.txt");
    EXPECT_EQ(arguments[0].getType(), FILENAME);
    // The file has one constructor argument and the record has two, so the key is checked for the
    // record only.
    if (arguments.Length() > 1) {
      EXPECT_EQ(arguments[1].getText().str(), "k1");
    }
    object.getBody()->adjustFileArguments(arguments, 0);
    EXPECT_EQ(arguments[0].getText().str(), data);
  }

  const KivoAttribute graphic = fileSysClass("File").findAttribute(KivoString("Graphic"), status);
  // The file name in the request must not reach the result, which names the file itself, relative
  // to the document.
  const KivoGraphic requested(KivoString("ignored"), 4, KivoGraphicSize());
  EXPECT_EQ(
      file.getGraphicAttributeValue(status, graphic, requested).getGraphic().getFileName().str(),
      "data/people.txt");
}

TEST_F(FileSysDomain, ObjectsAreReadBackFromTheirImage) {
  // The blank in the name checks that an image keeps such characters. With no #KEY_FIELDS line,
  // the record is found by its first field, "k".
  const std::string name = dir.write("a b.txt", "k v\n").string();
  KivoStatus status;
  for (const KivoObject &object : {open("File", name), findRecord(name, "k", status)}) {
    const KivoString image = object.writeImage(status);
    ASSERT_TRUE(status.isOk()) << status.getMessage();
    // The object is rebuilt from the image alone, so whatever equality depends on has to be in the
    // image.
    const KivoObject readBack(image, status);
    ASSERT_TRUE(status.isOk()) << image << ": " << status.getMessage();
    EXPECT_EQ(readBack, object) << image;
  }
}

} // namespace
