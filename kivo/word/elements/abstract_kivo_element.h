// KivoAbstractKivoElement: the typed handle behind every KivoElement. It owns one Word element
// body alone and offers what the region, DISPLAY and OPEN handles have in common; they tell
// themselves apart by class id.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <memory>

class KivoGenDoc;
class KivoWordObject;
class KivWordGenericKivoElement;

class KivoAbstractKivoElement {
public:
  KivoAbstractKivoElement();
  // A copy of the body when it is a Word element body; no body leaves the handle empty, a body
  // of another class gives status 59.
  KivoAbstractKivoElement(KivoStatus &status, const KivoWordObject *body);
  KivoAbstractKivoElement(const KivoAbstractKivoElement &other);
  KivoAbstractKivoElement &operator=(const KivoAbstractKivoElement &other);
  virtual ~KivoAbstractKivoElement();

  // Gives up the own body and takes a copy of the other's; nothing when both are one handle.
  void assign(const KivoAbstractKivoElement &other);

  // Equal when neither holds a body, or when both are the very same handle.
  bool operator==(const KivoAbstractKivoElement &other) const;
  bool operator!=(const KivoAbstractKivoElement &other) const { return !(*this == other); }

  [[nodiscard]] static KivoClassId classId();
  // The concrete class's id. The abstract class's own answer is the null class id, with a
  // diagnostic: a handle that reaches it was never made by a concrete class.
  [[nodiscard]] virtual KivoClassId determineClassId() const = 0;
  virtual void dumpImage() = 0;
  // The neighbours as new bodies owned by the caller, or null.
  [[nodiscard]] virtual KivWordGenericKivoElement *getFirstChild(KivoStatus &status) const = 0;
  [[nodiscard]] virtual KivWordGenericKivoElement *getLastChild(KivoStatus &status) const = 0;
  [[nodiscard]] virtual KivWordGenericKivoElement *getNextSibling(KivoStatus &status) const = 0;
  [[nodiscard]] virtual KivWordGenericKivoElement *getPreviousSibling(KivoStatus &status) const = 0;
  [[nodiscard]] virtual KivWordGenericKivoElement *getParent(KivoStatus &status) const = 0;

  [[nodiscard]] bool isNull() const { return body_ == nullptr; }

  KivoString doWriteImage(KivoStatus &status);
  KivoString doImage(KivoStatus &status);
  KivoString doParaNumber(KivoStatus &status);
  KivoString doHeading(KivoStatus &status);
  void select(KivoStatus &status, int flag);
  void removeCommand(KivoStatus &status, int withRegion);
  void deleteElement(KivoStatus &status);
  // The handle of the document that holds the element.
  [[nodiscard]] KivoGenDoc getGenDoc(KivoStatus &status) const;
  [[nodiscard]] KivoString getDocumentFilename(KivoStatus &status) const;
  // A Word element is never a document, so it has no file name of its own.
  [[nodiscard]] KivoString getFilename(KivoStatus &status) const;
  [[nodiscard]] bool isDocument() const { return false; }
  // Reads the body again from the START marker at its start and its END partner.
  void refresh(KivoStatus &status);

  [[nodiscard]] KivWordGenericKivoElement *getBody() const { return body_.get(); }
  void resetBody();
  void dumpAbstractImage();

protected:
  using Text = KivoString (KivoWordObject::*)(KivoStatus &);
  // One of the body's texts; "" with status 12 without a body.
  [[nodiscard]] KivoString bodyText(KivoStatus &status, Text text);
  using Neighbour = KivWordGenericKivoElement *(KivWordGenericKivoElement::*)(KivoStatus &) const;
  // The body's neighbour as a new body, or null; status 12 with the message without a body.
  [[nodiscard]] KivWordGenericKivoElement *neighbourBody(KivoStatus &status, KivoMessageId missing,
                                                         Neighbour neighbour) const;
  // The body, or null with status 12 and the message of the handle's class.
  [[nodiscard]] KivWordGenericKivoElement *bodyFor(KivoStatus &status, KivoMessageId missing) const;
  // Whether the handle is one of the class with that id; status 12 when there is none or when
  // it is of another class (with the message given).
  [[nodiscard]] static bool isHandleOfClass(KivoStatus &status,
                                            const KivoAbstractKivoElement *handle, KivoClassId id,
                                            KivoMessageId otherClass);
  // After construction from a body: status 12 when none was given, or when the body is not of
  // the kind the test accepts (with the message given; the handle is emptied then). Answers
  // whether the handle keeps a body.
  bool keepsBody(KivoStatus &status, const KivoWordObject *given,
                 bool (KivWordGenericKivoElement::*accepts)() const, KivoMessageId otherKind);
  // Takes a body made for this handle.
  void adoptBody(std::unique_ptr<KivWordGenericKivoElement> body);

private:
  std::unique_ptr<KivWordGenericKivoElement> body_;
};

// A new copy of a Word element body, owned by the caller; null for no body, and status 63 for a
// body of another class.
[[nodiscard]] KivWordGenericKivoElement *cloneWordElementBody(KivoStatus &status,
                                                              const KivoWordObject *body);
