// The Word domain itself: its schema as a template sees it, its registration, and the list of
// documents it opened, which cleaning closes without touching any document it did not open.
#include "kivo/domains/word/word_domain_fixture.h"

#include "host/com/bstr.h"
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domains/word/structured_element_object.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/word/automation/active_document_facade.h"

namespace kivo_test {
namespace {

using WordDomain = WordDomainTest;

// Each own attribute becomes one "name type" line, so a single list comparison checks names, types
// and order together. NUMBER gives "number" and other types give "string": Cardinality comes out
// as "Cardinality number".
std::vector<std::string> attributeLines(const KivoClass &objectClass) {
  std::vector<std::string> lines;
  const auto &attributes = objectClass.getOwnAttributes();
  for (std::uint32_t i = 0; i < attributes.Length(); ++i) {
    lines.push_back(attributes[i].getName().str() + " " +
                    (attributes[i].getType() == NUMBER ? "number" : "string"));
  }
  return lines;
}

// Pairs a relationship with the class it leads to. Unary and n-ary lists come out in the same
// form, so it is the getter the caller uses that tells the two kinds apart.
std::vector<std::string> relationshipLines(const QX_TUnboundedSequence<KivoRelationship> &list) {
  std::vector<std::string> lines;
  for (std::uint32_t i = 0; i < list.Length(); ++i) {
    lines.push_back(list[i].getName().str() + " -> " + list[i].getTargetClass().getName().str());
  }
  return lines;
}

// A FILENAME argument gets the suffix ":file" and others keep the bare name, so "Filename:file"
// also fails when the argument keeps its name but loses its type.
std::vector<std::string> argumentNames(const QX_TUnboundedSequence<KivoAttribute> &list) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < list.Length(); ++i) {
    names.push_back(list[i].getName().str() + (list[i].getType() == FILENAME ? ":file" : ""));
  }
  return names;
}

// Whole lists are compared, so adding, dropping, renaming or reordering a member fails here, and
// these lists have to be changed together with the schema.
TEST_F(WordDomain, ItsSchemaHasTheTwoClassesWithTheirMembersInOrder) {
  const KivoClass wordFile = wordClass("WordFile");
  const KivoClass element = wordClass("StructuredElement");
  EXPECT_EQ(attributeLines(wordFile),
            (Lines{"SimpleName string", "FullName string", "NamePrefix string", "Extension string",
                   "FormattedText string"}));
  EXPECT_EQ(relationshipLines(wordFile.getOwnUnaryRelationships()),
            (Lines{"ParentDirectory -> Directory"}));
  EXPECT_EQ(relationshipLines(wordFile.getOwnNaryRelationships()), Lines{});
  EXPECT_EQ(attributeLines(element),
            (Lines{"Heading string", "Text string", "ParagraphNumber string", "ElementName string",
                   "Cardinality number", "NumberOfSiblings number", "NumberOfChildren number"}));
  EXPECT_EQ(relationshipLines(element.getOwnUnaryRelationships()),
            (Lines{"ParentElement -> StructuredElement", "PreviousSibling -> StructuredElement",
                   "NextSibling -> StructuredElement", "FirstChild -> StructuredElement"}));
  EXPECT_EQ(relationshipLines(element.getOwnNaryRelationships()),
            (Lines{"Children -> StructuredElement", "AllDescendents -> StructuredElement"}));
  // An OPEN names a WordFile by its file and an element by its write image; the object texts of
  // LINK regions are read back by the same arguments.
  EXPECT_EQ(argumentNames(wordFile.getConstructorAttributes()), Lines{"Filename:file"});
  EXPECT_EQ(argumentNames(wordFile.getConstructAttributes()), Lines{"Filename:file"});
  EXPECT_EQ(argumentNames(element.getConstructorAttributes()), Lines{"WriteImage"});
  EXPECT_EQ(argumentNames(element.getConstructAttributes()), Lines{"WriteImage"});
  // The static accessors have to give the same classes as the fixture's lookup by name.
  EXPECT_EQ(KivoWordFile::wordFileClass(), wordFile);
  EXPECT_EQ(KivoStructuredElementObject::structuredElementClass(), element);
}

// Takes the domain through three states: registered, deleted and registered again. The steps build
// on each other, and status is carried through them all.
TEST_F(WordDomain, RegisteringTwiceKeepsTheOneDomainAndAnUnregisteredDomainIsUndefined) {
  KivoStatus status;
  // The raw body pointer stands for the identity of the domain: a second registration that
  // replaced it would make the later comparison of addresses fail.
  KivoAbstractDomain *registered = KivoWordDomain::getWordDomain(status).getBody();
  registerWordDomain(status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(KivoWordDomain::getWordDomain(status).getBody(), registered);

  // Deleting the body also ends its registration, so the next lookup fails with code 63 and gives
  // the undefined domain. The pointer dangles from here on and must not be used again.
  delete registered;
  const KivoDomain missing = KivoWordDomain::getWordDomain(status);
  EXPECT_EQ(status.getCode(), 63);
  EXPECT_EQ(missing.getBody(), KivoDomain::undefinedDomain().getBody());
  // The class accessors have to notice that the domain is gone. A class remembered from the
  // earlier registration would fail here.
  EXPECT_EQ(KivoWordFile::wordFileClass(), KivoClass::undefinedClass());
  EXPECT_EQ(KivoStructuredElementObject::structuredElementClass(), KivoClass::undefinedClass());

  // status still holds code 63 from the failed lookup, so the check after this call also shows
  // that a successful registration resets it.
  registerWordDomain(status);
  ASSERT_TRUE(status.isOk());
  EXPECT_EQ(wordClass("WordFile").getName(), "WordFile");
}

TEST_F(WordDomain, CleaningClosesTheDocumentsItOpenedAndOnlyThose) {
  const std::string plan = makeDocument("Plan.docx", "plan");
  // Plan and Budget are closed again after they are made, so that the lookups below have to open
  // them and the domain counts them as its own.
  closeActiveDocument(0);
  const std::string budget = makeDocument("Budget.docx", "budget");
  closeActiveDocument(0);
  // A document the user has open with changes not yet saved, unknown to the document map.
  const std::string notes = makeDocument("Notes.docx", "notes");
  // The unsaved text is the witness for Notes: had cleaning saved the document, saved() would be
  // true, and had it closed the document without saving, the text would be gone.
  engine().activeDocument().model().insertText(0, u"unsaved ");
  ASSERT_FALSE(engine().activeDocument().model().saved());

  KivoStatus status;
  // Three documents are used but the count goes to 2, because Notes was already open and is not
  // entered as opened by the domain.
  for (const std::string &name : {plan, budget, notes}) {
    elementByName(name, "", "*", status);
  }
  EXPECT_EQ(openedWordDocumentCount(), 2);
  EXPECT_TRUE(isOpen(plan));
  EXPECT_TRUE(isOpen(budget));

  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  EXPECT_EQ(openedWordDocumentCount(), 0);
  EXPECT_FALSE(isOpen(plan));
  EXPECT_FALSE(isOpen(budget));
  // An assertion, since the next two lines dereference the result.
  ASSERT_NE(documentNamed("Notes.docx"), nullptr);
  EXPECT_FALSE(documentNamed("Notes.docx")->model().saved());
  EXPECT_EQ(paragraphs(*documentNamed("Notes.docx")), Lines{"unsaved notes"});

  // A later object that needs a closed document opens it again, for the domain.
  elementByName(plan, "", "*", status);
  EXPECT_TRUE(isOpen(plan));
  // The count starts afresh after a clean: it went from 2 to 0, and reopening Plan makes it 1.
  EXPECT_EQ(openedWordDocumentCount(), 1);
}

TEST_F(WordDomain, CleaningWithNothingOpenedOnlyWritesItsLogLine) {
  const std::size_t before = documentCount();
  // Capturing starts before the domain is looked up, and the whole output is compared, so an extra
  // line from the lookup or from cleaning fails the test.
  testing::internal::CaptureStdout();
  KivoStatus status;
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "KivoWordDomain: In clean for domain Word\n");
  EXPECT_EQ(documentCount(), before);
}

} // namespace
} // namespace kivo_test
