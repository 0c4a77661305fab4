/*
 * Writes extension files into a temporary home directory, loads them into the file-system domain
 * and the small Plan domain, and checks the classes, attributes and relationships that result. The
 * fixture registers both domains before a test body runs, load() writes and reads one file, and
 * the lookups then go through the domains by name. Several tests go on to build objects, run
 * constructor scripts and evaluate listings, so they also cover what a loaded definition does when
 * it is used. Status code 62 stands here for a failed definition or construction, and 63 for a
 * path that cannot be listed.
 */
#include "kivo/domain/ext/directory_listing.h"
#include "kivo/domain/ext/domain_extension_schema.h"

#include "extension_test_domains.h"
#include "kivo/domain/extension_relationship.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domain/object_constructor.h"
#include "kivo/foundation/shipped_resources.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The order of the members matters: HOME is set from the directory made just before it, and the
// file-system domain reports into the status declared above it. Destruction runs the other way
// round, so HOME is restored while the directory still exists.
class DomainExtensionSchema : public ShippedResources {
protected:
  // What one load reported: the status for the caller and the text printed to standard error. The
  // tests compare both, because the two wordings differ.
  struct Loaded {
    KivoStatus status;
    std::string err;
  };

  // Can be called repeatedly in one test. The domains belong to the fixture, so classes and
  // attributes added by an earlier call are still there for the next one.
  Loaded load(const std::string &text, const std::string &filter = "") {
    home.write("kivoinit/DOMAIN.EXT", text);
    Loaded result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    loadDomainExtensions(result.status, KivoString(filter));
    result.err = testing::internal::GetCapturedStderr();
    // Standard output is not compared, but fetching it is what ends the capture; without this call
    // the next load() would start a second capture on top of the first.
    testing::internal::GetCapturedStdout();
    return result;
  }

  // The status is dropped on purpose: the tests recognise a failed lookup by comparing the result
  // with undefinedClass().
  KivoClass find(const char *domainName, const char *className) {
    KivoStatus status;
    return KivoDomain(domainName, status).getClass(className, status);
  }

  // Here the status is the answer, and the attribute that findAttribute returns is ignored.
  bool hasAttribute(const KivoClass &objectClass, const char *name) {
    KivoStatus status;
    objectClass.findAttribute(name, status);
    return status.isOk();
  }

  // Cuts off the part of the message that depends on the temporary path, so the table can hold
  // fixed texts. A message without that prefix comes back whole, which makes the comparison fail
  // and show all of it.
  std::string failure(const Loaded &loaded) {
    const std::string prefix =
        "The domain extension file " + (home.path() / "kivoinit/DOMAIN.EXT").string() + " failed: ";
    const std::string message = loaded.status.getMessage().str();
    return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
  }

  kivo_test::TempDir home;
  kivo_test::ScopedEnv homeSetting{"HOME", home.path().string()};
  KivoStatus registered;
  KivoFileSysDomain fileSystem{registered};
  TestPlanDomain plan;
};

TEST_F(DomainExtensionSchema, ADerivedClassFiltersItsObjectsAndRunsItsScriptWithQuotedValues) {
  // The script writes each argument it gets in brackets to this file, so "[a b]" is one argument
  // and "[a][b]" would be two.
  const std::string received = (home.path() / "received").string();
  const auto script =
      home.write("bin/record_values", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' "
                                      "\"$a\"; done > '" +
                                          received + "'\n");
  // The script is started as a program of its own, so its owner needs the right to execute it.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  // Script names are plain names, found on the search path.
  kivo_test::ScopedEnv path("PATH", (home.path() / "bin").string() + ":" + std::getenv("PATH"));
  // One block uses every part a derived class can have here: a filter on the file name, a
  // constructor script with two variables, and the removal of an inherited attribute.
  Loaded loaded = load("CLASS Report FileSys.File\n"
                       "  CRITERIA \"*.doc\"\n"
                       "  CONSTRUCTOR record_values %FullName% %Extension%\n"
                       "  REMOVE ATTRIBUTE %Text%\n"
                       "END_CLASS\n");
  ASSERT_TRUE(loaded.status.isOk()) << loaded.status.getMessage();
  KivoClass report = find("FileSys", "Report");
  ASSERT_NE(report, KivoClass::undefinedClass());
  EXPECT_TRUE(report.isKindOf(find("FileSys", "File")));
  EXPECT_TRUE(hasAttribute(report, "FullName"));
  // The removal touches the derived class alone: Report loses Text, while its base class File
  // keeps it, as the next line checks.
  EXPECT_FALSE(hasAttribute(report, "Text"));
  EXPECT_TRUE(hasAttribute(find("FileSys", "File"), "Text"));
  ASSERT_NE(report.getConstructorObject(), nullptr);

  // This file name holds a command substitution, a semicolon, a blank and a single quote. A shell
  // that interpreted any of them would split or change the argument, and the script would then
  // record something other than the path.
  const std::string hostile = home.write("$(touch pwned); it's.doc", "x").string();
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(
      KivoAttributeValue(KivoAttribute("Filename", FILENAME, report), KivoString(hostile)));
  KivoStatus status;
  // The name ends in .doc and so meets the criteria, which lets the constructor script run before
  // the checks below read its output.
  KivoObject object(report, arguments, status, 2);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_FALSE(object.isUndefined());
  // The variables written last reach the script first.
  EXPECT_EQ(kivo_test::readFile(received), "[doc][" + hostile + "]");
  EXPECT_FALSE(std::filesystem::exists(home.path() / "pwned"));

  // The ending .DOC does not meet "*.doc": the criteria distinguish upper and lower case, unlike
  // the path pattern of a listing relationship, which finds b.DOC with the same text.
  arguments.Clear();
  arguments.Append(KivoAttributeValue(KivoAttribute("Filename", FILENAME, report),
                                      KivoString("/data/report.DOC")));
  testing::internal::CaptureStderr();
  object = KivoObject(report, arguments, status, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "The value /data/report.DOC does not meet the criteria *.doc.\n");
  // An object refused by the criteria is undefined, in contrast to one whose script fails, which
  // is still handed out.
  EXPECT_TRUE(object.isUndefined());
  EXPECT_EQ(status.getCode(), 62);
}

// Blocks take effect one after the other and nothing is rolled back. In the first case Kept is
// created, Bad fails because Plan is no file-system domain, and Later is not reached.
TEST_F(DomainExtensionSchema, ChecksFailTheLoadAndKeepWhatWasAppliedBeforeThem) {
  // An empty message or err means that the text is not compared, and a null keptClass that no
  // class is looked up.
  struct Case {
    std::string file;
    std::string message;
    std::string err;
    const char *keptClass;
  };
  // Plan.Project brings the attributes Folder and Notes of type STRING and Count of type NUMBER.
  // The type errors therefore come from %Count%, and the name clashes from defining Count or
  // Folder again. In the case of Removing, the class is created before its missing attribute is
  // noticed, so it remains although the load failed.
  const std::vector<Case> cases = {
      {"CLASS Kept FileSys.File\n\nEND_CLASS\nCLASS Bad Plan.Project\n\nEND_CLASS\n"
       "CLASS Later FileSys.File\n\nEND_CLASS\n",
       "The domain Plan is not a file-system domain.",
       "Domain Plan is not a File System or Unix domain\n", "Kept"},
      {"EXISTING_CLASS Plan.Project\nATTRIBUTE Owner run %Folder% %Count%\nEND_CLASS\n",
       "Keyword attributes can be defined only on attributes of type String.",
       "Keyword attributes can be defined only on attributes of type String \n", nullptr},
      {"EXISTING_CLASS Plan.Project\nSOURCE %Count%\nATTRIBUTE Tag \"Tag:\"\nEND_SOURCE\n"
       "END_CLASS\n",
       "Keyword attributes can be defined only on attributes of type String.",
       "Keyword attributes can be defined only on attributes of type String \n", nullptr},
      {"CLASS Removing FileSys.File\nREMOVE ATTRIBUTE Nothing\nEND_CLASS\n",
       "Nothing was not found.", "Attribute Nothing is undefined\n", "Removing"},
      {"EXISTING_CLASS Plan.Project\nSOURCE %Notes%\nATTRIBUTE Count \"Count:\"\n"
       "END_SOURCE\nEND_CLASS\n",
       "The class already has an attribute Count.", "", nullptr},
      {"EXISTING_CLASS Plan.Project\nATTRIBUTE Folder run %Notes%\nEND_CLASS\n",
       "The attribute Folder is already defined.", "Attribute Folder is already defined\n",
       nullptr},
      {"EXISTING_CLASS Plan.Project\nNARY_RELATIONSHIP Docs Plan.Project %Folder% \"\"\n"
       "END_CLASS\n",
       "The domain Plan is not a file-system domain.",
       "Domain Plan is not a File System or Unix domain\n", nullptr},
      {"EXISTING_CLASS Plan.Nothing\n\nEND_CLASS\n", "", "", nullptr},
  };
  // The cases share the fixture's domains, so a class kept by one case is still known in the next.
  // A new case needs a class name that no earlier one has left behind.
  for (const Case &c : cases) {
    Loaded loaded = load(c.file);
    EXPECT_EQ(loaded.status.getCode(), 62) << c.file;
    if (!c.message.empty()) {
      EXPECT_EQ(failure(loaded), c.message) << c.file;
    }
    if (!c.err.empty()) {
      EXPECT_EQ(loaded.err, c.err) << c.file;
    }
    if (c.keptClass) {
      EXPECT_NE(find("FileSys", c.keptClass), KivoClass::undefinedClass()) << c.file;
    }
  }
  // Checked once after all cases: none of them may have created the class that follows the failing
  // block.
  EXPECT_EQ(find("FileSys", "Later"), KivoClass::undefinedClass());
}

TEST_F(DomainExtensionSchema, AnExistingClassGainsKeywordScriptAttributesAndListings) {
  // The second argument restricts the load to the domain Plan. The block for Other.Skipped names a
  // domain that the fixture does not register, and the load succeeds because that block is passed
  // over.
  Loaded loaded = load("EXISTING_CLASS Plan.Project\n"
                       "  NARY_RELATIONSHIP Documents FileSys.File %Folder% \"/*.doc\"\n"
                       "  UNARY_RELATIONSHIP Home Unix.Directory %Folder% \"\"\n"
                       "  ATTRIBUTE Owner whoowns %Folder% %Notes%\n"
                       "  SOURCE %Notes%\n"
                       "    ATTRIBUTE Author \"Author:\" \";\"\n"
                       "  END_SOURCE\n"
                       "END_CLASS\n"
                       "EXISTING_CLASS Other.Skipped\n\nEND_CLASS\n",
                       "Plan");
  ASSERT_TRUE(loaded.status.isOk()) << loaded.status.getMessage();
  KivoClass project = find("Plan", "Project");
  EXPECT_TRUE(hasAttribute(project, "Owner"));
  EXPECT_TRUE(hasAttribute(project, "Author"));
  KivoStatus status;
  // Unary and n-ary relationships are looked up by kind as well as by name, so the kind given here
  // has to match the keyword in the file.
  const KivoRelationship &documents =
      project.findRelationship("Documents", status, KivoRelationshipList::Nary);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(documents.getTargetClass(), find("FileSys", "File"));
  // This local name hides the fixture's directory called home for the rest of the test.
  const KivoRelationship &home =
      project.findRelationship("Home", status, KivoRelationshipList::Unary);
  EXPECT_TRUE(status.isOk());
  // The file says Unix.Directory, and the target is the Directory class of FileSys: both domain
  // names lead to the same class.
  EXPECT_EQ(home.getTargetClass(), find("FileSys", "Directory"));
}

} // namespace

namespace {

// Reads FullName through the domain of the object's own class, so it serves files and directories
// alike. Failures are not reported; they show up as a text that differs from the expected path.
std::string pathOf(const KivoObject &object) {
  KivoStatus status;
  KivoClass objectClass = object.getClass(status);
  KivoAttribute fullName = objectClass.findAttribute("FullName", status);
  return objectClass.getDomain()
      .getAttributeValue(fullName, object.getBody(), status)
      .getText()
      .str();
}

TEST_F(DomainExtensionSchema, ListingRelationshipsFindTheFileSystemObjectsAtTheirPath) {
  kivo_test::TempDir data;
  // Each entry tests one rule: a.doc matches plainly, b.DOC only if case is ignored, notes.txt not
  // at all, and folder.doc matches by name but is a directory.
  for (const char *name : {"a.doc", "b.DOC", "notes.txt", "folder.doc/inner.doc"})
    data.write(name, "x");
  // After the C++ escape the file holds a backslash before the star. The path text is appended to
  // the value of Folder, and the backslash serves as a separator just as a slash would.
  ASSERT_TRUE(load("EXISTING_CLASS Plan.Project\n"
                   "  NARY_RELATIONSHIP Documents FileSys.File %Folder% \"\\*.doc\"\n"
                   "  UNARY_RELATIONSHIP Home FileSys.Directory %Folder% \"\"\n"
                   "END_CLASS\n")
                  .status.isOk());
  KivoClass project = find("Plan", "Project");
  // The project's Folder is the data directory, so both relationships start from there.
  KivoObject source(ProjectObject(KivoString(data.path().string()), ""));
  KivoStatus status;

  const KivoRelationship &documents =
      project.findRelationship("Documents", status, KivoRelationshipList::Nary);
  KivoString extra1, extra2;
  QX_TUnboundedSequence<KivoObject> found;
  source.getNaryRelatedObjects(found, documents, status, extra1, extra2);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The folder named like a document is no File.
  ASSERT_EQ(found.Length(), 2u);
  EXPECT_EQ(pathOf(found[0]), data.path().string() + "/a.doc");
  EXPECT_EQ(pathOf(found[1]), data.path().string() + "/b.DOC");
  // The listing itself appends to what the collection holds.
  documents.getExtension()->getNaryRelatedObjects(status, documents, source, found);
  // The two objects found before stay and the same two are added again, which makes four.
  EXPECT_EQ(found.Length(), 4u);

  // With an empty path text the path is the folder itself, and the unary relationship gives that
  // directory and not one of its entries.
  const KivoRelationship &home =
      project.findRelationship("Home", status, KivoRelationshipList::Unary);
  KivoObject folder = source.getUnaryRelatedObject(home, status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  EXPECT_EQ(pathOf(folder), data.path().string());

  // A folder that does not exist is an error with code 63, not an empty result, and the collection
  // stays empty.
  KivoObject missing(ProjectObject(KivoString(data.path().string() + "/missing"), ""));
  found.Clear();
  missing.getNaryRelatedObjects(found, documents, status, extra1, extra2);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(found.Length(), 0u);
}

} // namespace

namespace {

TEST_F(DomainExtensionSchema, KeywordsCutFromAFilesTextAndScriptAttributesKeepTheirDefinition) {
  // Author has a terminator and Status has none, so one load covers both ways in which a keyword
  // can end.
  ASSERT_TRUE(load("EXISTING_CLASS FileSys.File\n"
                   "  SOURCE %Text%\n"
                   "    ATTRIBUTE Author \"Author:\" \";\"\n"
                   "    ATTRIBUTE Status \"Status:\"\n"
                   "  END_SOURCE\n"
                   "  ATTRIBUTE Owner stat %FullName% %Extension%\n"
                   "END_CLASS\n")
                  .status.isOk());
  KivoClass file = find("FileSys", "File");
  KivoStatus status;
  const KivoAttribute &author = file.findAttribute("Author", status);
  ASSERT_TRUE(status.isOk());
  EXPECT_TRUE(author.isKeyword());
  EXPECT_EQ(author.getType(), STRING);
  // A keyword attribute has no text of its own: it refers to the attribute it is cut from, here
  // Text, and to its two markers.
  ASSERT_NE(author.getBaseAttribute(), nullptr);
  EXPECT_EQ(author.getBaseAttribute()->getName(), "Text");
  EXPECT_EQ(author.getStartMarker(), "Author:");
  EXPECT_EQ(author.getEndMarker(), ";");
  EXPECT_EQ(file.findAttribute("Status", status).getEndMarker(), "");

  // In this text the value of Author lies between "Author:" and the semicolon, which leaves out ";
  // more".
  const std::string path =
      home.write("notes.txt", "Title: Plan\nAuthor: Jane; more\nStatus: draft\n");
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(KivoAttributeValue(KivoAttribute("Filename", FILENAME, file), KivoString(path)));
  KivoObject notes(file, arguments, status, 2);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  // The blank after the colon belongs to the value, since the cut starts directly behind the start
  // marker.
  EXPECT_EQ(notes.getAttributeValue(author, status).getText(), " Jane");
  // Without a terminator the keyword runs to the end of its line.
  EXPECT_EQ(notes.getAttributeValue(file.findAttribute("Status", status), status).getText(),
            " draft");

  // The script behind Owner is not run here; the test looks at its stored command and arguments.
  const KivoAttribute &owner = file.findAttribute("Owner", status);
  ASSERT_TRUE(owner.isScript());
  EXPECT_EQ(owner.getCommand(), "stat");
  ASSERT_NE(owner.getArgumentAttributes(), nullptr);
  ASSERT_EQ(owner.getArgumentAttributes()->Length(), 2u);
  // The arguments of a script attribute are kept in the order written in the file, whereas the
  // variables of a constructor script arrive in reverse order.
  EXPECT_EQ((*owner.getArgumentAttributes())[0].getName(), "FullName");
  EXPECT_EQ((*owner.getArgumentAttributes())[1].getName(), "Extension");
}

} // namespace

namespace {

TEST_F(DomainExtensionSchema, AFailingScriptStillGivesTheObjectWithTheFailure) {
  // The command false does nothing but exit with a failure, so the construction itself succeeds
  // and the script alone goes wrong.
  ASSERT_TRUE(
      load("CLASS Checked FileSys.File\nCONSTRUCTOR false %FullName%\nEND_CLASS\n").status.isOk());
  KivoClass checked = find("FileSys", "Checked");
  const std::string path = home.write("a.doc", "x").string();
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(
      KivoAttributeValue(KivoAttribute("Filename", FILENAME, checked), KivoString(path)));
  KivoStatus status;
  testing::internal::CaptureStderr();
  KivoObject object(checked, arguments, status, 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(object.isUndefined());
  EXPECT_EQ(status.getCode(), 62);
  // The message repeats the command with its argument in single quotes. It is searched for and not
  // compared as a whole, so other output on standard error does not matter.
  EXPECT_NE(err.find("Error in executing false '" + path + "'\n"), std::string::npos) << err;
}

TEST_F(DomainExtensionSchema, AListingWithoutSourceAttributeNamesItsRelationship) {
  ASSERT_TRUE(load("EXISTING_CLASS Plan.Project\n"
                   "  NARY_RELATIONSHIP Documents FileSys.File %Folder% \"/*.doc\"\n"
                   "END_CLASS\n")
                  .status.isOk());
  KivoStatus status;
  const KivoRelationship &documents =
      find("Plan", "Project").findRelationship("Documents", status, KivoRelationshipList::Nary);
  KivoObject source(ProjectObject("/tmp", ""));
  // A listing built without arguments has no source attribute. The relationship passed to it is a
  // properly loaded one and supplies the name for the message.
  const KivoDirectoryListing unbound;
  QX_TUnboundedSequence<KivoObject> found;
  // The collection starts with one object so that the length 0 below proves that this failure
  // empties it, while a successful listing appends.
  found.Append(source);
  unbound.getNaryRelatedObjects(status, documents, source, found);
  EXPECT_EQ(found.Length(), 0u);
  EXPECT_EQ(status.getMessage(), "The relationship Documents has no source attribute.");
  // The unary form is tested the same way: a defined object goes in and has to come back
  // undefined.
  KivoObject one = source;
  unbound.getUnaryRelatedObject(status, documents, source, one);
  EXPECT_TRUE(one.isUndefined());
  EXPECT_EQ(status.getCode(), 62);
  // A copy evaluates like the original.
  std::unique_ptr<KivoExtensionRelationship> copy(documents.getExtension()->clone());
  copy->getNaryRelatedObjects(status, documents, KivoObject(ProjectObject("/nowhere", "")), found);
  // Code 63 shows that the copy got as far as the path "/nowhere". Had it lost its source
  // attribute, the answer would be 62 as above.
  EXPECT_EQ(status.getCode(), 63);
}

} // namespace
