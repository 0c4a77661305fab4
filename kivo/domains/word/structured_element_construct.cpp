// Making a structured element from its constructor arguments: a write image, or a document with
// an object id, or a document with an element name and paragraph number.
#include "kivo/domains/word/structured_element_object.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/word/active_document_keeper.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/foundation/evaluation_place.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/marker_keywords.h"

#include <iostream>
#include <optional>

namespace {

constexpr int kArgumentsFitNoCase = 37;
constexpr int kElementNotMade = 55;
// The image of the command whose start comment begins a document.
constexpr const char *kImageExample = "/home/ann/chapter.docx@0";

struct ElementArguments {
  std::optional<KivoString> writeImage;
  std::optional<KivoString> objectId;
  std::optional<KivoString> fileName;
  std::optional<KivoString> elementName;
  std::optional<KivoString> paragraphNumber;
};

ElementArguments readArguments(const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  ElementArguments read;
  for (std::uint32_t i = 0; i < arguments.Length(); ++i) {
    const KivoString name = arguments[i].getAttribute().getName();
    const KivoString text = arguments[i].getText();
    if (name == "WriteImage") {
      read.writeImage = text;
    } else if (name == "ObjId") {
      read.objectId = text;
    } else if (name == "Filename") {
      read.fileName =
          text == "*" ? getCurrentDocumentName() : absolutePath(getCurrentDocumentFolder(), text);
    } else if (name == "ElementName") {
      read.elementName = text;
    } else if (name == "ParagraphNumber") {
      read.paragraphNumber = text;
    }
  }
  return read;
}

// The document an image names is opened for the domain when Word does not show it yet: the
// element is read in that document, never in whichever one is active.
void openImageDocument(const KivoString &image) {
  const std::size_t at = image.str().rfind('@');
  if (at == std::string::npos || at == 0) {
    return;
  }
  const KivoString name(image.str().substr(0, at));
  if (openDocumentIndex(canonicalDocumentName(name)) != 0) {
    return;
  }
  KivoStatus opened;
  KivoGenDoc document;
  openWordDocument(opened, name, document);
}

KivoObject fromWriteImage(KivoStatus &status, const KivoString &image) {
  std::cout << "KivoStructuredElementObject: constructing from write image: " << image << std::endl;
  // An image that names no element gives an object that stands for none, whose values are all
  // empty: the OPEN that made it says so at its place, once the document the run works in is
  // active again.
  bool namesNoElement = false;
  KivoObject object;
  {
    KivoActiveDocumentKeeper keeper;
    openImageDocument(image);
    KivoStatus rebuilt;
    const KivWordGenericKivoElement element(rebuilt, image, 0, 0, 0, 0, 0, 0);
    namesNoElement = !rebuilt.isOk() || element.getKind() == kMarkerUnknown;
    object = makeObject(KivoStructuredElementObject(status, element));
  }
  if (namesNoElement)
    warnAtEvaluationPlace(loadString(kMsgImageNamesNoElement, image, KivoString(kImageExample)));
  return object;
}

KivoObject fromNamedElement(KivoStatus &status, KivoGenDoc &document, const KivoString &name,
                            const KivoString &paragraphNumber) {
  KivoActiveDocumentKeeper keeper;
  keeper.activate(status, document.getDocumentId());
  KivoElement whole;
  if (status.isOk()) {
    whole = document.getHighestLevelElement(status);
  }
  KivWordGenericKivoElement element;
  if (status.isOk()) {
    element = whole.getWordElement(status);
  }
  if (!status.isOk()) {
    status = KivoStatus(kElementNotMade, kMsgNoWholeDocumentElement);
    return KivoObject();
  }
  if (findStructuredElement(element, name, paragraphNumber) == 0) {
    status = KivoStatus(kElementNotMade, kMsgWordCannotOpenDocument);
    return KivoObject();
  }
  return makeObject(KivoStructuredElementObject(status, element));
}

} // namespace

KivoObject constructStructuredElement(KivoStatus &status,
                                      const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  const ElementArguments read = readArguments(arguments);
  if (read.writeImage) {
    return fromWriteImage(status, *read.writeImage);
  }
  const bool byObjectId = read.fileName && read.objectId;
  const bool byName = read.fileName && read.elementName && read.paragraphNumber;
  if (!byObjectId && !byName) {
    status = KivoStatus(kArgumentsFitNoCase, kMsgElementArgumentsFitNoCase);
    return KivoObject();
  }
  KivoGenDoc document;
  {
    KivoActiveDocumentKeeper keeper;
    openWordDocument(status, *read.fileName, document);
  }
  if (!status.isOk()) {
    status = KivoStatus(kElementNotMade, kMsgWordCannotOpenDocument);
    return KivoObject();
  }
  if (byObjectId) {
    // Nothing relates an object id to an element: the document is open, the element is none.
    (void)document.getWordDocument(status);
    return makeObject(KivoStructuredElementObject());
  }
  return fromNamedElement(status, document, *read.elementName, *read.paragraphNumber);
}
