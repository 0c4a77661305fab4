#include "kivo/domains/word/structured_element_object.h"

#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/word/active_document_keeper.h"
#include "kivo/domains/word/file_arguments.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/word/elements/document_activation.h"
#include "kivo/word/elements/kivo_element.h"

namespace {

const KivoAttribute &writeImageArgument() {
  static const KivoAttribute argument(KivoString("WriteImage"), STRING, KivoClass());
  return argument;
}

} // namespace

KivoStructuredElementObject::KivoStructuredElementObject() = default;

KivoStructuredElementObject::KivoStructuredElementObject(KivoStatus &status,
                                                         const KivoElement &element)
    : element_(element.getWordElement(status)) {}

KivoStructuredElementObject::KivoStructuredElementObject(KivoStatus &status,
                                                         const KivWordGenericKivoElement &element)
    : element_(element) {
  status = okStatus();
}

KivoStructuredElementObject::KivoStructuredElementObject(const KivoStructuredElementObject &other)
    : KivoAbstractObject(other), element_(other.element_),
      heading_(other.heading_ ? std::make_unique<KivoString>(*other.heading_) : nullptr),
      paragraphNumber_(
          other.paragraphNumber_ ? std::make_unique<KivoString>(*other.paragraphNumber_) : nullptr),
      elementName_(other.elementName_ ? std::make_unique<KivoString>(*other.elementName_)
                                      : nullptr) {}

KivoStructuredElementObject::~KivoStructuredElementObject() = default;

KivoClass KivoStructuredElementObject::structuredElementClass() {
  return KivoWordDomain::getWordClass("StructuredElement");
}

KivoClass KivoStructuredElementObject::getClass(KivoStatus &status) {
  status = okStatus();
  return structuredElementClass();
}

KivoAbstractObject *KivoStructuredElementObject::clone() const {
  return new KivoStructuredElementObject(*this);
}

KivoAbstractObject *KivoStructuredElementObject::asObjectOf(const KivoClass &objectClass) {
  return KivoWordDomain::servesAs(structuredElementClass(), objectClass) ? this : nullptr;
}

void KivoStructuredElementObject::display(KivoStatus &status) {
  // Showing the element means showing its document: it stays active afterwards.
  activateDocumentById(status, element_.getDocumentId());
  if (status.isOk()) {
    element_.select(status, 1);
  }
}

QX_TUnboundedSequence<KivoAttributeValue> &KivoStructuredElementObject::getConstructorArguments(
    KivoStatus &status, QX_TUnboundedSequence<KivoAttributeValue> &result) {
  status = okStatus();
  result = QX_TUnboundedSequence<KivoAttributeValue>();
  // The document and start position tell elements apart: with one text for every element, all
  // would be equal, and a recursive REPEAT over children would stop as if it had met a cycle.
  KivoStatus named;
  const KivoString image = element_.isNull() ? KivoString() : element_.doWriteImage(named);
  result.Append(KivoAttributeValue(writeImageArgument(), image));
  return result;
}

void KivoStructuredElementObject::adjustFileArguments(
    QX_TUnboundedSequence<KivoAttributeValue> &arguments, int relative) {
  for (std::uint32_t i = 0; i < arguments.Length(); ++i) {
    if (arguments[i].getAttribute().getName() == "Filename") {
      arguments.Replace(i, adjustedFileArgument(arguments[i], relative));
    }
  }
}

KivoString KivoStructuredElementObject::getHeading(KivoStatus &status) {
  if (!heading_) {
    heading_ = std::make_unique<KivoString>(element_.doHeading(status));
  }
  return *heading_;
}

KivoString KivoStructuredElementObject::getParagraphNumber(KivoStatus &status) {
  if (!paragraphNumber_) {
    paragraphNumber_ = std::make_unique<KivoString>(element_.doParaNumber(status));
  }
  return *paragraphNumber_;
}

KivoString KivoStructuredElementObject::getElementName() {
  if (!elementName_) {
    elementName_ = std::make_unique<KivoString>(element_.getElementLabel());
  }
  return *elementName_;
}

const QX_TUnboundedSequence<KivoAttribute> &structuredElementConstructorArguments() {
  static const QX_TUnboundedSequence<KivoAttribute> arguments = [] {
    QX_TUnboundedSequence<KivoAttribute> list;
    list.Append(writeImageArgument());
    return list;
  }();
  return arguments;
}
