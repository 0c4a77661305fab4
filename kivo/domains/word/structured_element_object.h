// KivoStructuredElementObject: an object of the Word domain's class "StructuredElement", one
// element of a document's command tree (a command region, or the whole document). It answers
// the tree (parent, siblings, children, descendants), counts, and texts of the command.
#pragma once

#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_value.h"
#include "kivo/word/elements/word_element_body.h"

#include <memory>

class KivoElement;

class KivoStructuredElementObject : public virtual KivoAbstractObject {
public:
  // Stands for no element.
  KivoStructuredElementObject();
  // The handle's Word element body; status 59 (message 40392) when it has none.
  KivoStructuredElementObject(KivoStatus &status, const KivoElement &element);
  // A copy of the body; the status is set to OK.
  KivoStructuredElementObject(KivoStatus &status, const KivWordGenericKivoElement &element);
  KivoStructuredElementObject(const KivoStructuredElementObject &other);
  KivoStructuredElementObject &operator=(const KivoStructuredElementObject &) = delete;
  ~KivoStructuredElementObject() override;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  // Selects the element in its document.
  void display(KivoStatus &status) override;
  // One "WriteImage" argument, "<document>@<start>", so that two elements are two objects.
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  // Rewrites every "Filename" argument: the current document's own name is "*".
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

  const KivWordGenericKivoElement &getElement() const { return element_; }
  bool standsForNoElement() const { return element_.isNull(); }

  // Texts kept from their first use: the element does not follow later edits.
  KivoString getHeading(KivoStatus &status);
  KivoString getParagraphNumber(KivoStatus &status);
  KivoString getElementName();

  // The class "StructuredElement"; the undefined class while the Word domain is not registered.
  static KivoClass structuredElementClass();

private:
  KivWordGenericKivoElement element_;
  std::unique_ptr<KivoString> heading_;
  std::unique_ptr<KivoString> paragraphNumber_;
  std::unique_ptr<KivoString> elementName_;
};

// The class's connect attributes: "WriteImage" alone.
const QX_TUnboundedSequence<KivoAttribute> &structuredElementConstructorArguments();

// The class's constructor function: from "WriteImage", else from "Filename" with "ObjId", else
// from "Filename" with "ElementName" and "ParagraphNumber"; other arguments are status 37.
KivoObject constructStructuredElement(KivoStatus &status,
                                      const QX_TUnboundedSequence<KivoAttributeValue> &arguments);
// Searches below the element, children first, then each child's subtree in document order;
// the element becomes the one found. "*" or an empty text matches any name or number.
int findStructuredElement(KivWordGenericKivoElement &element, const KivoString &name,
                          const KivoString &paragraphNumber);

KivoObject elementParent(KivoStatus &status, KivoAbstractObject *object);
KivoObject elementPreviousSibling(KivoStatus &status, KivoAbstractObject *object);
KivoObject elementNextSibling(KivoStatus &status, KivoAbstractObject *object);
KivoObject elementFirstChild(KivoStatus &status, KivoAbstractObject *object);
QX_TUnboundedSequence<KivoObject> &elementChildren(KivoStatus &status, KivoAbstractObject *object,
                                                   QX_TUnboundedSequence<KivoObject> &result);
QX_TUnboundedSequence<KivoObject> &elementAllDescendents(KivoStatus &status,
                                                         KivoAbstractObject *object,
                                                         QX_TUnboundedSequence<KivoObject> &result);
KivoValue elementHeading(KivoStatus &status, KivoAbstractObject *object);
// Copies the element's range to the clipboard and answers the empty text.
KivoValue elementText(KivoStatus &status, KivoAbstractObject *object);
KivoValue elementParagraphNumber(KivoStatus &status, KivoAbstractObject *object);
KivoValue elementName(KivoStatus &status, KivoAbstractObject *object);
KivoValue elementCardinality(KivoStatus &status, KivoAbstractObject *object);
KivoValue elementNumberOfSiblings(KivoStatus &status, KivoAbstractObject *object);
KivoValue elementNumberOfChildren(KivoStatus &status, KivoAbstractObject *object);
