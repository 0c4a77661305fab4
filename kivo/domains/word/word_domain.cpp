/*
 * Builds the Word domain's schema, registers the domain when none is there yet, and tracks which
 * Word documents have to be closed on its behalf. openWordDocument records a handle when its call
 * made Word open the file; closeWordDocument and cleanDomain take handles out again and close
 * them. The list of handles is a function-local static rather than a member, so the free functions
 * and the domain object share it.
 */
#include "kivo/domains/word/word_domain.h"

#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/domains/word/structured_element_object.h"
#include "kivo/domains/word/word_file.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/qx/qx_sequence.h"
#include "kivo/word/elements/document_names.h"

#include <iostream>

namespace {

const char *const kWordDomainName = "Word";

// The documents the domain opened itself, in the order it opened them. Freed at unload without
// closing anything: Word is gone by then.
QX_TUnboundedSequence<KivoGenDoc> &openedWordDocuments() {
  // Built on the first call, so it does not depend on the order in which static objects of
  // different files are initialised.
  static QX_TUnboundedSequence<KivoGenDoc> documents;
  return documents;
}

// Drops the first entry with this id. Removing changes the indexes, so the loop returns at once
// instead of going on; an id that is not listed changes nothing.
void forgetOpenedDocument(int documentId) {
  QX_TUnboundedSequence<KivoGenDoc> &documents = openedWordDocuments();
  for (std::uint32_t i = 0; i < documents.Length(); ++i) {
    if (documents[i].getDocumentId() == documentId) {
      documents.Remove(i);
      return;
    }
  }
}

} // namespace

KivoWordDomain::KivoWordDomain(KivoStatus &status)
    : KivoStandardDomain(status, KivoString(kWordDomainName)) {}

KivoWordDomain::~KivoWordDomain() = default;

void KivoWordDomain::loadSchema() {
  const QX_TUnboundedSequence<KivoClass> noSuperclasses;
  // Both classes have to be added first: the relationships and attributes below take them as owner
  // or target.
  KivoClass wordFile, element;
  addClass(wordFile, KivoString("WordFile"), fileSysConstructorArguments(), noSuperclasses,
           constructWordFile);
  // The write image both opens an element and rebuilds it from a LINK region's object text.
  addClass(element, KivoString("StructuredElement"), structuredElementConstructorArguments(),
           noSuperclasses, constructStructuredElement);

  // Without the file-system domain the relationship leads to the undefined class.
  KivoStatus lookup;
  addUnaryRelationship(KivoString("ParentDirectory"), wordFile, getDirectoryClass(lookup),
                       wordFileParentDirectory);
  addAttribute(KivoString("SimpleName"), wordFile, STRING, wordFileSimpleName);
  addAttribute(KivoString("FullName"), wordFile, STRING, wordFileFullName);
  addAttribute(KivoString("NamePrefix"), wordFile, STRING, wordFileNamePrefix);
  addAttribute(KivoString("Extension"), wordFile, STRING, wordFileExtension);
  addAttribute(KivoString("FormattedText"), wordFile, STRING, wordFileFormattedText);

  // Both ends are the element class, so whatever one step of navigation yields can be navigated
  // again.
  addUnaryRelationship(KivoString("ParentElement"), element, element, elementParent);
  addUnaryRelationship(KivoString("PreviousSibling"), element, element, elementPreviousSibling);
  addUnaryRelationship(KivoString("NextSibling"), element, element, elementNextSibling);
  addAttribute(KivoString("Heading"), element, STRING, elementHeading);
  addAttribute(KivoString("Text"), element, STRING, elementText);
  addAttribute(KivoString("ParagraphNumber"), element, STRING, elementParagraphNumber);
  addAttribute(KivoString("ElementName"), element, STRING, elementName);
  addAttribute(KivoString("Cardinality"), element, NUMBER, elementCardinality);
  addAttribute(KivoString("NumberOfSiblings"), element, NUMBER, elementNumberOfSiblings);
  addAttribute(KivoString("NumberOfChildren"), element, NUMBER, elementNumberOfChildren);
  addUnaryRelationship(KivoString("FirstChild"), element, element, elementFirstChild);
  addNaryRelationship(KivoString("Children"), element, element, elementChildren);
  addNaryRelationship(KivoString("AllDescendents"), element, element, elementAllDescendents);
}

void KivoWordDomain::cleanDomain() {
  std::cout << "KivoWordDomain: In clean for domain Word" << std::endl;
  QX_TUnboundedSequence<KivoGenDoc> &documents = openedWordDocuments();
  while (documents.Length() > 0) {
    // The handle is copied before its entry is removed, because the close still needs it. Each
    // pass shortens the list before closing, so the loop ends even when a close fails; the status
    // of the close is dropped.
    KivoGenDoc document = documents.First();
    documents.Remove(0);
    KivoStatus closed;
    document.close(closed);
  }
}

KivoDomain KivoWordDomain::getWordDomain(KivoStatus &status) {
  return KivoDomain(KivoString(kWordDomainName), status);
}

KivoClass KivoWordDomain::getWordClass(const char *name) {
  KivoStatus lookup;
  const KivoDomain domain = getWordDomain(lookup);
  return lookup.isOk() ? domain.getClass(KivoString(name), lookup) : KivoClass::undefinedClass();
}

bool KivoWordDomain::servesAs(const KivoClass &own, const KivoClass &asked) {
  // One direction alone would also accept a subclass where its superclass is asked for.
  return own.isKindOf(asked) && asked.isKindOf(own);
}

void registerWordDomain(KivoStatus &status) {
  KivoStatus lookup;
  // Only the status of this lookup matters: ok means the name is taken, and the caller then gets
  // ok without a second domain being constructed.
  KivoWordDomain::getWordDomain(lookup);
  status = okStatus();
  if (lookup.isOk()) {
    return;
  }
  // The registry owns every domain from its construction on.
  new KivoWordDomain(status);
  if (!status.isOk()) {
    std::cout << status.getCodeText() << ": " << status.getMessage() << std::endl;
    errorMessage(kMsgWordDomainNotBuilt, status.getMessage());
  }
}

void openWordDocument(KivoStatus &status, const KivoString &fullName, KivoGenDoc &document,
                      bool *opened) {
  // Word answers an open of a document it already shows with that document; such a document
  // belongs to whoever opened it, not to the domain.
  const bool openInWord = openDocumentIndex(canonicalDocumentName(fullName)) != 0;
  int openedHere = 0;
  KivoStatus result;
  document.open(result, &openedHere, fullName, 1, 0, 0, 0, 1, 0);
  // All three conditions must hold. For a file already open in Word, openInWord is true and the
  // handle is not recorded, whatever openedHere says. This also covers a second open of a document
  // the domain opened itself: it adds no second entry and reports opened as false, so the inner
  // caller does not close it under the outer one.
  const bool ours = openedHere == 1 && !openInWord && result.isOk();
  if (ours) {
    openedWordDocuments().Append(document);
  }
  if (opened != nullptr) {
    *opened = ours;
  }
  status = result;
}

void closeWordDocument(KivoGenDoc &document) {
  const int documentId = document.getDocumentId();
  const QX_TUnboundedSequence<KivoGenDoc> &documents = openedWordDocuments();
  bool ours = false;
  for (std::uint32_t i = 0; i < documents.Length() && !ours; ++i) {
    // Id 0 never matches, so a handle without a document closes nothing.
    ours = documentId != 0 && documents[i].getDocumentId() == documentId;
  }
  if (!ours) {
    return;
  }
  // Forgotten before the close, so cleanDomain does not try this document again, even if closing
  // it fails here.
  forgetOpenedDocument(documentId);
  KivoStatus closed;
  document.close(closed);
}

// An entry leaves the list through closeWordDocument or cleanDomain only.
int openedWordDocumentCount() { return static_cast<int>(openedWordDocuments().Length()); }
