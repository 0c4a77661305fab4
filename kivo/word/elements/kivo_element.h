// KivoElement: the element handle the rest of the system passes around: one command region of a
// template with its markers, or a plain stretch of the document such as the whole document. It
// owns one typed handle, chosen by the command's kind, and forwards to it.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/connector_element.h"
#include "kivo/word/elements/field_element.h"
#include "kivo/word/elements/node_element.h"

#include <memory>

class KivoGenDoc;
class KivoWordObject;
class KivWordGenericKivoElement;

class KivoElement {
public:
  KivoElement();
  // The element of a Word element body; the caller keeps its body.
  KivoElement(KivoStatus &status, const KivWordGenericKivoElement *body);
  // The element an image ("<document name>@<start position>") names; empty when it cannot be
  // read there.
  KivoElement(KivoStatus &status, const KivoString &image);
  KivoElement(const KivoElement &other);
  KivoElement &operator=(const KivoElement &other);
  virtual ~KivoElement();

  // Equal when both are empty, or when both are the very same element.
  bool operator==(const KivoElement &other) const;
  bool operator!=(const KivoElement &other) const { return !(*this == other); }

  [[nodiscard]] static KivoClassId classId();

  // Empties the element, then holds a typed handle for the body's kind: OPEN a connector,
  // DISPLAY a field, any other kind a region handle.
  void setBody(KivoStatus &status, const KivWordGenericKivoElement *body);
  // Holds a copy of the typed handle; status 59 for a handle of an unknown class.
  void setElement(KivoStatus &status, const KivoAbstractKivoElement &handle);
  void clear();

  KivoString doWriteImage(KivoStatus &status);
  KivoString doImage(KivoStatus &status);
  KivoString doParaNumber(KivoStatus &status);
  KivoString doHeading(KivoStatus &status);
  void select(KivoStatus &status, int flag);

  // The neighbour, written into the out-element, which is emptied when there is none; an empty
  // element leaves the out-element as it was.
  void getFirstChild(KivoStatus &status, KivoElement &child) const;
  void getLastChild(KivoStatus &status, KivoElement &child) const;
  void getNextSibling(KivoStatus &status, KivoElement &sibling) const;
  void getPreviousSibling(KivoStatus &status, KivoElement &sibling) const;
  void getParent(KivoStatus &status, KivoElement &parent) const;

  void refresh(KivoStatus &status);
  // Takes the command's markers (with withRegion also the region) out of the document and
  // empties the element.
  void removeCommand(KivoStatus &status, int withRegion);
  // Takes the element's range, markers and text, out of the document and empties the element.
  void deleteElement(KivoStatus &status);

  [[nodiscard]] KivoString getCommandText(KivoStatus &status) const;
  [[nodiscard]] KivoString getDocumentFilename(KivoStatus &status) const;
  [[nodiscard]] KivoString getFilename(KivoStatus &status) const;
  [[nodiscard]] KivoGenDoc getGenDoc(KivoStatus &status) const;
  // A copy of the element's Word element body; status 59 when it has none.
  [[nodiscard]] KivWordGenericKivoElement getWordElement(KivoStatus &status) const;
  // Moves the element's end: to the position for a plain range, else to the END marker just
  // before it.
  void setEndPosition(KivoStatus &status, int position);

  [[nodiscard]] bool isStipulator(KivoStatus &status) const;
  [[nodiscard]] bool isStipulated(KivoStatus &status) const { return isStipulator(status); }
  [[nodiscard]] bool isReplicator(KivoStatus &status) const;
  [[nodiscard]] bool isReplicated(KivoStatus &status) const { return isReplicator(status); }
  [[nodiscard]] bool isLink(KivoStatus &status) const;
  [[nodiscard]] bool isLinked(KivoStatus &status) const { return isLink(status); }
  [[nodiscard]] bool isMasterSection(KivoStatus &status) const;
  // No element kind is reserved.
  [[nodiscard]] bool isReservedKind(KivoStatus &status) const;

  // The typed handle as that class: status 59 when the element holds another kind.
  [[nodiscard]] KivoFieldElement toFieldElement(KivoStatus &status) const;
  [[nodiscard]] KivoNodeElement toNodeElement(KivoStatus &status) const;
  [[nodiscard]] KivoConnectorElement toConnectorElement(KivoStatus &status) const;

  [[nodiscard]] bool isNull() const { return element_ == nullptr; }
  [[nodiscard]] bool isFieldElement() const;
  [[nodiscard]] bool isNodeElement() const;
  [[nodiscard]] bool isConnectorElement() const;
  [[nodiscard]] KivoClassId getElementClassId() const;
  [[nodiscard]] bool isDocument() const { return false; }
  [[nodiscard]] bool isTopLevel() const { return false; }

  [[nodiscard]] int getAttribute1() const;
  [[nodiscard]] int getAttribute2() const;
  [[nodiscard]] int getAttribute3() const;
  [[nodiscard]] int getAttribute4() const;
  [[nodiscard]] int getAttribute5() const;
  [[nodiscard]] int getAttribute6() const;
  void setAttribute1(int value);
  void setAttribute2(int value);
  void setAttribute3(int value);
  void setAttribute4(int value);
  void setAttribute5(int value);
  void setAttribute6(int value);

  void dumpImage();

private:
  // The typed handle, or null with status 12.
  [[nodiscard]] KivoAbstractKivoElement *handleFor(KivoStatus &status) const;
  // The region handle with a body, or null (status 12 only for an empty element).
  [[nodiscard]] const KivoNodeElement *regionHandle(KivoStatus &status) const;
  [[nodiscard]] KivWordGenericKivoElement *bodyOrNull() const;
  // One of the body's attribute words, 0 without a body.
  [[nodiscard]] int word(int (KivoWordObject::*getter)() const) const;
  void setWord(void (KivoWordObject::*setter)(int), int value);

  std::unique_ptr<KivoAbstractKivoElement> element_;
};

// A new element holding a copy of the typed handle; status 12 when it holds no body.
[[nodiscard]] KivoElement elementFromHandle(KivoStatus &status,
                                            const KivoAbstractKivoElement &handle);
