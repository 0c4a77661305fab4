/*
 * Turns the short requests of the Word domain tests into calls on the registered domains and on
 * the engine that plays Word. Objects are made by newObject through their class's domain, and then
 * questioned by member name through attribute, related and relatedAll; text, number and headings
 * build on attribute. Looking up a member and asking for it use separate statuses, so a wrong name
 * fails the test while the answer's status goes back to the caller. SetUp must have registered the
 * domains before any of this works, and TearDown cleans the Word domain before the base fixture is
 * torn down.
 */
#include "kivo/domains/word/word_domain_fixture.h"
#include "support/test_paths.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domains/word/structured_element_object.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/gen_doc.h"

#include <filesystem>

namespace kivo_test {

// The status is asserted after each registration, so a failure is reported for the domain that
// caused it and the test body does not run.
void WordDomainTest::SetUp() {
  GenerationTest::SetUp();
  KivoStatus status;
  registerFileSysDomain(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
  registerWordDomain(status);
  ASSERT_TRUE(status.isOk()) << status.getMessage();
}

// The current document name is set outside the fixture's own members, so it is emptied here;
// otherwise the name of a document from this test could remain for the next one.
void WordDomainTest::TearDown() {
  KivoStatus status;
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  setCurrentDocumentName(KivoString());
  GenerationTest::TearDown();
}

// Each piece goes in at the selection, so the order of the pieces is the order in the document. A
// null keyword means plain text.
std::string WordDomainTest::makeMarkedDocument(const std::string &fileName,
                                               const std::vector<Piece> &pieces) {
  makeDocument(fileName, "");
  for (const Piece &piece : pieces) {
    if (piece.keyword == nullptr) {
      insertTextAtSelection(piece.text, 0);
    } else {
      // Word gives a new comment the user initials in force at that moment, so the keyword is
      // written first. The piece {"OPEN", "R:a=1"} becomes a comment with the initials OPEN and
      // the text R:a=1.
      writeUserInitials(piece.keyword);
      insertCommentAtSelection(piece.text);
    }
  }
  // Saving comes before registering, so that the document is already known by its full name in the
  // temporary folder.
  const std::string fullName = saveActiveAs(fileName).string();
  registerActiveDocument();
  setCurrentDocumentName(fullName);
  return fullName;
}

// Tests open the copy, never the stored file. copy_file throws if the target exists, so a test can
// copy a given fixture only once.
std::string WordDomainTest::copyFixture(const std::string &name) const {
  const std::filesystem::path copy = folder_.path() / name;
  std::filesystem::copy_file(
      std::filesystem::path(KIVO_SOURCE_DIR) / "tests/kivo/domains/word/fixtures" / name, copy);
  return copy.string();
}

KivoClass WordDomainTest::wordClass(const char *name) {
  KivoStatus status;
  const KivoClass found = KivoWordDomain::getWordDomain(status).getClass(KivoString(name), status);
  // EXPECT is used because the ASSERT macros work only in functions that return void; the same
  // holds for the other helpers here that answer a value.
  EXPECT_TRUE(status.isOk()) << name;
  return found;
}

KivoObject WordDomainTest::newObject(const char *className, const Arguments &arguments,
                                     KivoStatus &status) {
  const KivoClass objectClass = wordClass(className);
  QX_TUnboundedSequence<KivoAttributeValue> values;
  for (const auto &[name, value] : arguments) {
    // Only "Filename" is typed as a file name. All other arguments are passed as strings, even
    // numeric ones such as an "ObjId" of "7".
    const int type = name == "Filename" ? FILENAME : STRING;
    values.Append(
        KivoAttributeValue(KivoAttribute(KivoString(name), type, KivoClass()), KivoString(value)));
  }
  // Through the domain, as the standard domain makes objects: an empty value reaches the
  // constructor function.
  return objectClass.getDomain().makeObject(objectClass, values, status, 2);
}

KivoObject WordDomainTest::wordFile(const std::string &fileName, KivoStatus &status) {
  return newObject("WordFile", {{"Filename", fileName}}, status);
}

KivoObject WordDomainTest::elementByName(const std::string &fileName, const std::string &name,
                                         const std::string &paragraphNumber, KivoStatus &status) {
  return newObject(
      "StructuredElement",
      {{"Filename", fileName}, {"ElementName", name}, {"ParagraphNumber", paragraphNumber}},
      status);
}

// The caller's status receives only the outcome of reading the value, so a test can expect an
// error there without mistaking it for an unknown attribute name.
KivoValue WordDomainTest::attribute(const KivoObject &object, const char *name,
                                    KivoStatus &status) {
  KivoStatus lookup;
  const KivoClass objectClass = object.getClass(lookup);
  const KivoAttribute &member = objectClass.findAttribute(KivoString(name), lookup);
  EXPECT_TRUE(lookup.isOk()) << name;
  return object.getAttributeValue(member, status);
}

std::string WordDomainTest::text(const KivoObject &object, const char *name) {
  KivoStatus status;
  const std::string value = attribute(object, name, status).getText().str();
  EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
  return value;
}

int WordDomainTest::number(const KivoObject &object, const char *name) {
  KivoStatus status;
  const KivoValue value = attribute(object, name, status);
  EXPECT_TRUE(status.isOk()) << name << ": " << status.getMessage();
  // The type is checked as well as the status, so that a value that is not a number does not pass
  // for a count.
  EXPECT_EQ(value.getType(), NUMBER) << name;
  return static_cast<int>(value.getNumber());
}

KivoObject WordDomainTest::related(const KivoObject &object, const char *name, KivoStatus &status) {
  KivoStatus lookup;
  const KivoClass objectClass = object.getClass(lookup);
  // The lookup is limited to unary relationships, as relatedAll limits its own to n-ary ones; a
  // name of the other kind is reported as not found.
  const KivoRelationship &member =
      objectClass.findRelationship(KivoString(name), lookup, KivoRelationshipList::Unary);
  EXPECT_TRUE(lookup.isOk()) << name;
  return object.getUnaryRelatedObject(member, status);
}

std::vector<KivoObject> WordDomainTest::relatedAll(const KivoObject &object, const char *name,
                                                   KivoStatus &status) {
  KivoStatus lookup;
  const KivoClass objectClass = object.getClass(lookup);
  const KivoRelationship &member =
      objectClass.findRelationship(KivoString(name), lookup, KivoRelationshipList::Nary);
  EXPECT_TRUE(lookup.isOk()) << name;
  QX_TUnboundedSequence<KivoObject> found;
  KivoString extra1, extra2;
  // The call requires two further strings, which are left empty here.
  object.getNaryRelatedObjects(found, member, status, extra1, extra2);
  std::vector<KivoObject> result;
  for (std::uint32_t i = 0; i < found.Length(); ++i) {
    result.push_back(found[i]);
  }
  return result;
}

Lines WordDomainTest::headings(const std::vector<KivoObject> &objects) {
  Lines lines;
  for (const KivoObject &object : objects) {
    lines.push_back(text(object, "Heading"));
  }
  return lines;
}

// Looks through all documents of the engine, whoever opened them, and compares full names exactly.
bool WordDomainTest::isOpen(const std::string &fullName) const {
  for (const auto &document : engine().documents()) {
    if (document->model().fullName == fullName) {
      return true;
    }
  }
  return false;
}

// fullName is an output: it receives the path of the fresh copy, which tests need for write images
// and isOpen. Asking the file's body for its root element is the step that opens the document.
KivoObject WordDomainTest::outlineRoot(std::string &fullName) {
  fullName = copyFixture("outline_libreoffice.docx");
  KivoStatus status;
  const KivoObject file = wordFile(fullName, status);
  auto *body = dynamic_cast<KivoWordFile *>(file.getBody());
  EXPECT_NE(body, nullptr);
  KivoGenDoc document;
  const KivoStructuredElementObject &root = body->getRootElement(status, document);
  EXPECT_TRUE(status.isOk()) << status.getMessage();
  return KivoObject(root);
}

} // namespace kivo_test
