// Structured elements over a document that LibreOffice wrote: the command tree, its counts and
// texts, read in the element's own document while the user's document stays active with its
// selection where it was; and the ways an element is made from its arguments.
#include "kivo/domains/word/word_domain_fixture.h"

#include "kivo/domains/word/structured_element_object.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/selection_helpers.h"

namespace kivo_test {
namespace {

// Each test works with two open documents: the user's template, which is active with a selection,
// and the outline that the domain opened. The questions go to the outline, and
// expectUserDocumentUntouched then shows that asking them did not disturb the template.
class StructuredElements : public WordDomainTest {
protected:
  // The template is made and its selection set before the outline is opened, so that there is a
  // user's state to preserve. In "The user's template." the range 4 to 8 covers "user";
  // expectUserDocumentUntouched repeats these numbers, so change both together.
  void SetUp() override {
    WordDomainTest::SetUp();
    makeMarkedDocument("Template.docx", {{nullptr, "The user's template."}});
    setSelectionRange(4, 8);
    root_ = outlineRoot(outline_);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on an
    // undefined root.
    ASSERT_FALSE(root_.isUndefined());
  }

  // The user's template is active again after every question, its selection unchanged.
  void expectUserDocumentUntouched() const {
    EXPECT_EQ(activeCaption(), "Template.docx");
    EXPECT_EQ(getSelectionStart(), 4);
    EXPECT_EQ(getSelectionEnd(), 8);
  }

  // Searches all levels below the root and answers the first element with that heading, so
  // headings in the fixture must be unique for a test to get the one it means. The root itself is
  // not searched. Without a match the test fails but goes on with a default object.
  KivoObject child(const char *heading) {
    KivoStatus status;
    for (const KivoObject &element : relatedAll(root_, "AllDescendents", status)) {
      if (text(element, "Heading") == heading) {
        return element;
      }
    }
    ADD_FAILURE() << heading;
    return KivoObject();
  }

  // The write image is the one argument from which an element can be made again: the document's
  // full name, "@" and the element's start position. Tests pass it back to newObject as
  // "WriteImage".
  std::string writeImage(const KivoObject &element) {
    KivoStatus status;
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    element.getConstructorArguments(arguments, status);
    EXPECT_EQ(arguments.Length(), 1u);
    return arguments[0].getText().str();
  }

  std::string outline_;
  KivoObject root_;
};

// "Children" goes one level down, while "AllDescendents" goes through the whole tree in document
// order, each parent before its own children: "Second" is followed by its child "C:Leaf", and only
// then comes "C:Note".
TEST_F(StructuredElements, TheTreeOfTheDocumentsCommandRegions) {
  KivoStatus status;
  EXPECT_EQ(headings(relatedAll(root_, "Children", status)),
            (Lines{"Overview", "Details=Deep", "C:Note"}));
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(headings(relatedAll(root_, "AllDescendents", status)),
            (Lines{"Overview", "Details=Deep", "First", "Second", "C:Leaf", "C:Note"}));
  EXPECT_EQ(headings(relatedAll(child("Second"), "Children", status)), Lines{"C:Leaf"});
  EXPECT_EQ(headings(relatedAll(child("C:Leaf"), "Children", status)), Lines{});
  EXPECT_TRUE(status.isOk());
  expectUserDocumentUntouched();
}

TEST_F(StructuredElements, CountsAndNeighboursOfEachElement) {
  // A null neighbour means that there is none; the comparisons below turn it into the empty
  // heading that headingOf gives for an object standing for no element.
  struct Row {
    const char *heading;
    int cardinality, siblings, children;
    const char *previous, *next, *firstChild, *parent;
  };
  // Cardinality counts from 0 among the siblings, and the number of siblings includes the element
  // itself. "C:Note" is thus 2 of 3, and "C:Leaf", an only child, is 0 of 1.
  const Row rows[] = {
      {"Overview", 0, 3, 0, nullptr, "Details=Deep", nullptr, "<whole>"},
      {"Details=Deep", 1, 3, 2, "Overview", "C:Note", "First", "<whole>"},
      {"First", 0, 2, 0, nullptr, "Second", nullptr, "Details=Deep"},
      {"Second", 1, 2, 1, "First", nullptr, "C:Leaf", "Details=Deep"},
      {"C:Leaf", 0, 1, 0, nullptr, nullptr, nullptr, "Second"},
      {"C:Note", 2, 3, 0, "Details=Deep", nullptr, nullptr, "<whole>"},
  };
  // An element that stands for no element answers the empty heading and -1.
  const auto headingOf = [](const KivoObject &element) -> std::string {
    if (number(element, "Cardinality") == -1) {
      return "";
    }
    // The whole document is recognised by its three children, a count that no other element of the
    // outline has. A region with three children added to the fixture would be taken for the whole
    // here.
    return number(element, "NumberOfChildren") == 3 ? "<whole>" : text(element, "Heading");
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.heading);
    const KivoObject element = child(row.heading);
    EXPECT_EQ(number(element, "Cardinality"), row.cardinality);
    EXPECT_EQ(number(element, "NumberOfSiblings"), row.siblings);
    EXPECT_EQ(number(element, "NumberOfChildren"), row.children);
    KivoStatus status;
    EXPECT_EQ(headingOf(related(element, "PreviousSibling", status)),
              row.previous ? row.previous : "");
    EXPECT_EQ(headingOf(related(element, "NextSibling", status)), row.next ? row.next : "");
    EXPECT_EQ(headingOf(related(element, "FirstChild", status)),
              row.firstChild ? row.firstChild : "");
    EXPECT_EQ(headingOf(related(element, "ParentElement", status)), row.parent);
    EXPECT_TRUE(status.isOk()) << status.getMessage();
    EXPECT_EQ(text(element, "ParagraphNumber"), "");
    EXPECT_EQ(text(element, "ElementName"), "");
  }
  // Above the whole document there is nothing: an object that stands for no element.
  KivoStatus status;
  // Cardinality -1 is what tells this object from a real first child, whose cardinality is 0. The
  // root has 0 siblings, not 1: unlike the elements below it, it is not counted as its own
  // sibling.
  const KivoObject none = related(root_, "ParentElement", status);
  ASSERT_FALSE(none.isUndefined());
  EXPECT_EQ(number(none, "Cardinality"), -1);
  EXPECT_EQ(number(none, "NumberOfSiblings"), 0);
  EXPECT_EQ(number(none, "NumberOfChildren"), 0);
  EXPECT_EQ(number(root_, "NumberOfSiblings"), 0);
  expectUserDocumentUntouched();
}

TEST_F(StructuredElements, EveryElementIsItsOwnObject) {
  KivoStatus status;
  const std::vector<KivoObject> all = relatedAll(root_, "AllDescendents", status);
  // Every ordered pair is compared, also an element with itself, so equality must hold on the
  // diagonal, fail elsewhere and agree in both directions.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = 0; j < all.size(); ++j) {
      EXPECT_EQ(all[i] == all[j], i == j) << i << " " << j;
    }
  }
  // The two calls of child search the tree separately, yet the image from one must carry the start
  // position read from the other.
  EXPECT_EQ(writeImage(child("Details=Deep")),
            outline_ + "@" +
                std::to_string(
                    dynamic_cast<KivoStructuredElementObject *>(child("Details=Deep").getBody())
                        ->getElement()
                        .getStartPosition()));
}

TEST_F(StructuredElements, TextLeavesTheRegionOnTheClipboard) {
  KivoStatus status;
  // The attribute's value is empty even on success; the text itself is found only by pasting.
  EXPECT_EQ(attribute(child("First"), "Text", status).getText(), "");
  EXPECT_TRUE(status.isOk());
  expectUserDocumentUntouched();
  // Pasting goes into a new active document, so the template is checked before this step. In the
  // expected text the literal is split after \x05 because a hex escape takes in every hex digit
  // that follows, and would swallow the "f" of "first".
  addNewDocument();
  pasteClipboard();
  // The region from its START marker on: the marker comes along.
  EXPECT_EQ(activeParagraphs(), Lines{"\x05"
                                      "first value"});
  // Only the start marker's comment arrives with the text; a second one would mean that the copy
  // reached too far.
  EXPECT_EQ(engine().activeDocument().model().commentCount(), 1u);
}

// The member functions are given the body of a WordFile instead of an element. They answer an
// undefined value, an undefined object or an empty sequence, with code 37 for an attribute and 40
// for a relationship.
TEST_F(StructuredElements, AnotherClassAsksNoMemberOfAnElement) {
  KivoStatus status;
  const KivoObject file = wordFile(outline_, status);
  EXPECT_EQ(elementHeading(status, file.getBody()).getType(), UNDEFINED);
  EXPECT_EQ(status, KivoStatus(37, kMsgNotStructuredElementAttribute));
  EXPECT_TRUE(elementParent(status, file.getBody()).isUndefined());
  EXPECT_EQ(status, KivoStatus(40, kMsgNotStructuredElementRelationship));
  QX_TUnboundedSequence<KivoObject> children;
  elementChildren(status, file.getBody(), children);
  EXPECT_EQ(children.Length(), 0u);
  EXPECT_EQ(status, KivoStatus(40, kMsgNotStructuredElementRelationship));
}

TEST_F(StructuredElements, MadeFromItsArguments) {
  const std::string details = writeImage(child("Details=Deep"));
  const std::string missing = (folder_.path() / "Missing.docx").string();
  // With code 0 the message is not compared; the status only has to be ok.
  struct Case {
    Arguments arguments;
    int code;
    KivoMessageId message;
    const char *heading; // null: the undefined object; "": an object for no element
  };
  // A write image that leads to no element still makes an object, without an error. An "ObjId"
  // outweighs name and number: with "7" the result stands for no element, while the same name and
  // number without it find "Overview", the first element. There "*" accepts any number, but the
  // name must match the element's empty name, so "Overview" as a name fails.
  const Case cases[] = {
      {{{"WriteImage", details}}, 0, 0, "Details=Deep"},
      {{{"Filename", outline_}, {"WriteImage", details}}, 0, 0, "Details=Deep"},
      {{{"WriteImage", "no position"}}, 0, 0, ""},
      {{{"WriteImage", outline_ + "@3"}}, 0, 0, ""},
      {{{"Filename", outline_}, {"ObjId", "7"}}, 0, 0, ""},
      {{{"Filename", outline_}, {"ObjId", "7"}, {"ElementName", ""}, {"ParagraphNumber", "*"}},
       0,
       0,
       ""},
      {{{"Filename", outline_}, {"ElementName", ""}, {"ParagraphNumber", "*"}}, 0, 0, "Overview"},
      {{{"Filename", outline_}, {"ElementName", "Overview"}, {"ParagraphNumber", "*"}},
       55,
       kMsgWordCannotOpenDocument,
       nullptr},
      // The paragraph number of a Word element is always empty.
      {{{"Filename", outline_}, {"ElementName", "x"}, {"ParagraphNumber", "1.2"}},
       55,
       kMsgWordCannotOpenDocument,
       nullptr},
      {{{"Filename", missing}, {"ElementName", ""}, {"ParagraphNumber", "*"}},
       55,
       kMsgWordCannotOpenDocument,
       nullptr},
      {{{"Filename", missing}, {"ObjId", "7"}}, 55, kMsgWordCannotOpenDocument, nullptr},
      {{{"Filename", outline_}}, 37, kMsgElementArgumentsFitNoCase, nullptr},
      {{{"Heading", "Overview"}, {"ElementName", ""}}, 37, kMsgElementArgumentsFitNoCase, nullptr},
      {{}, 37, kMsgElementArgumentsFitNoCase, nullptr},
  };
  // The arguments are joined into the trace so that a failure shows its case, for example
  // "WriteImage=no position ".
  for (const Case &c : cases) {
    std::string trace;
    for (const auto &[name, value] : c.arguments) {
      trace += name + "=" + value + " ";
    }
    SCOPED_TRACE(trace);
    KivoStatus status;
    const KivoObject element = newObject("StructuredElement", c.arguments, status);
    if (c.code == 0) {
      EXPECT_TRUE(status.isOk()) << status.getMessage();
    } else {
      EXPECT_EQ(status, KivoStatus(c.code, c.message));
    }
    if (c.heading == nullptr) {
      EXPECT_TRUE(element.isUndefined());
    } else if (*c.heading == '\0') {
      // Asserted, not merely expected, because the next line asks the object for an attribute.
      ASSERT_FALSE(element.isUndefined());
      EXPECT_EQ(number(element, "Cardinality"), -1);
    } else {
      ASSERT_FALSE(element.isUndefined());
      EXPECT_EQ(text(element, "Heading"), c.heading);
    }
    // Runs after the failing cases too: a document that cannot be opened must not cost the user
    // the active document or its selection.
    expectUserDocumentUntouched();
  }
}

// The image has to be read while the outline is still open. Cleaning the domain then closes the
// outline, and the assertion makes sure of it, since otherwise the new element could be found in a
// document that was never reopened. The final count of 1 covers the outline alone, although the
// template is open as well.
TEST_F(StructuredElements, AWriteImageOpensTheDocumentItNames) {
  const std::string details = writeImage(child("Details=Deep"));
  KivoStatus status;
  KivoWordDomain::getWordDomain(status).getBody()->cleanDomain();
  ASSERT_FALSE(isOpen(outline_));
  const KivoObject element = newObject("StructuredElement", {{"WriteImage", details}}, status);
  EXPECT_TRUE(status.isOk());
  EXPECT_EQ(text(element, "Heading"), "Details=Deep");
  EXPECT_EQ(number(element, "NumberOfChildren"), 2);
  EXPECT_EQ(openedWordDocumentCount(), 1);
  expectUserDocumentUntouched();
}

// Displaying is the one request here that is meant to change what the user sees, so the outline
// becomes active and the template's state is not checked. The selection ends one past the
// element's end position.
TEST_F(StructuredElements, DisplaySelectsTheElementInItsDocument) {
  const KivoObject element = child("First");
  const KivoStatus shown = element.display();
  EXPECT_TRUE(shown.isOk()) << shown.getMessage();
  EXPECT_EQ(activeCaption(), "outline_libreoffice.docx");
  const auto *body = dynamic_cast<KivoStructuredElementObject *>(element.getBody());
  EXPECT_EQ(getSelectionStart(), body->getElement().getStartPosition());
  EXPECT_EQ(getSelectionEnd(), body->getElement().getEndPosition() + 1);
}

} // namespace
} // namespace kivo_test
