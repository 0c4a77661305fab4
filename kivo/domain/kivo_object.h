// KivoObject: the value-type handle of one thing of a domain, owning a polymorphic body that
// each domain derives from KivoAbstractObject. Copies clone the body; null is the undefined
// object.
#pragma once

#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include "host/com/unknown.h"

#include <memory>

class KivoAttribute;
class KivoAttributeValue;
class KivoGraphic;
class KivoRelationship;

class KivoAbstractObject {
public:
  virtual ~KivoAbstractObject();

  virtual KivoClass getClass(KivoStatus &status) = 0;
  // A copy on the heap, owned by the caller.
  virtual KivoAbstractObject *clone() const = 0;
  // A body that serves as an object of the class, or null.
  virtual KivoAbstractObject *asObjectOf(const KivoClass &objectClass) = 0;
  // Shows the object in its source application.
  virtual void display(KivoStatus &status) = 0;
  virtual KivoString getDisplayText(KivoStatus &status);
  // The identifier of the object in its source; empty by default.
  virtual KivoString getObjectId();
  // The repository artifact with a reference for the caller; null by default.
  virtual host::com::IUnknown *getInterface();
  // Fills the list with the values that rebuild the object. Callers go through
  // getCachedConstructorArguments, which asks at most once.
  virtual QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) = 0;
  // Rewrites the file-name values of the list relative to (or absolute from) the current
  // document's folder; nothing by default.
  virtual void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                   int relative);

  QX_TUnboundedSequence<KivoAttributeValue> &
  getCachedConstructorArguments(KivoStatus &status,
                                QX_TUnboundedSequence<KivoAttributeValue> &result);
  // The same list without a copy: the kept one, asked of the body on the first call; a body
  // that keeps no list fills `made` at each call instead.
  const QX_TUnboundedSequence<KivoAttributeValue> &
  constructorArguments(KivoStatus &status, QX_TUnboundedSequence<KivoAttributeValue> &made);
  // The outcome of the body's construction.
  const KivoStatus &getStatus() const { return status; }

protected:
  // Whether the list, once asked, is kept for the body's life. A body that makes it from what it
  // holds, without asking its source, answers false: a generation holds each of a file's records
  // as a body, and a kept list would be most of a record's memory.
  virtual bool keepsConstructorArguments() const { return true; }

  KivoAbstractObject();
  KivoAbstractObject(const KivoAbstractObject &other);
  KivoAbstractObject &operator=(const KivoAbstractObject &other);

  KivoStatus status;

private:
  // Set once and never changed, so copies of the body share it.
  std::shared_ptr<const QX_TUnboundedSequence<KivoAttributeValue>> argumentCache;
};

class KivoObject {
public:
  // The undefined object.
  KivoObject() = default;
  // Holds a clone; the caller keeps its body.
  explicit KivoObject(const KivoAbstractObject &body);
  // Holds the body itself.
  explicit KivoObject(std::unique_ptr<KivoAbstractObject> body) : body(body.release()) {}
  // A new object of the class from argument values; the mode says which of the class's argument
  // lists they follow (1 connect, 2 construct, 3 second construct attributes).
  KivoObject(const KivoClass &objectClass,
             const QX_TUnboundedSequence<KivoAttributeValue> &arguments, KivoStatus &status,
             int mode);
  // The object that an image (domain:class:arguments) describes.
  KivoObject(const KivoString &image, KivoStatus &status);
  KivoObject(const KivoObject &other);
  // A move hands the body over; the moved-from object is undefined.
  KivoObject(KivoObject &&other) noexcept : body(other.body) { other.body = nullptr; }
  KivoObject &operator=(const KivoObject &other);
  KivoObject &operator=(KivoObject &&other) noexcept;
  ~KivoObject();

  static const KivoObject &undefinedObject();
  bool isUndefined() const { return body == nullptr; }
  KivoAbstractObject *getBody() const { return body; }

  // Same class and equal constructor arguments; an undefined object equals only another.
  bool operator==(const KivoObject &other) const;
  bool operator!=(const KivoObject &other) const { return !(*this == other); }

  // Asked of the undefined object, each writes one error line, sets status 63 and answers
  // nothing.
  KivoClass getClass(KivoStatus &status) const;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(QX_TUnboundedSequence<KivoAttributeValue> &result,
                          KivoStatus &status) const;
  KivoAttributeValue getAttributeValue(const KivoAttribute &attribute, KivoStatus &status) const;
  KivoAttributeValue getGraphicAttributeValue(KivoStatus &status, const KivoAttribute &attribute,
                                              const KivoGraphic &requested) const;
  KivoObject getUnaryRelatedObject(const KivoRelationship &relationship, KivoStatus &status) const;
  // The extra texts go through to the domain unchanged.
  QX_TUnboundedSequence<KivoObject> &
  getNaryRelatedObjects(QX_TUnboundedSequence<KivoObject> &result,
                        const KivoRelationship &relationship, KivoStatus &status,
                        KivoString &extra1, KivoString &extra2) const;
  KivoString getDisplayText(KivoStatus &status) const;
  KivoStatus display() const;
  KivoString getObjectId() const;
  host::com::IUnknown *getInterface() const;
  // The one-line image that links and stored commands keep.
  KivoString writeImage(KivoStatus &status) const;

  // The object as an object of the class; a remote object becomes a file-system object built
  // from its first text argument.
  static KivoObject staticGetLocalObject(const KivoClass &objectClass, const KivoObject &object,
                                         KivoStatus &status);

private:
  // The body that answers for the object as an object of the class, as staticGetLocalObject
  // makes it: the object's own, or the body of `converted` when a remote object had to become a
  // local one.
  static KivoAbstractObject *localBody(const KivoClass &objectClass, const KivoObject &object,
                                       KivoObject &converted, KivoStatus &status);

  KivoAbstractObject *body = nullptr;
};

// How a domain hands out a body it has just built: the undefined object when the body's
// construction failed.
KivoObject makeObject(const KivoAbstractObject &body);
// The same for a body made on the heap, which the object then holds without a copy.
KivoObject makeObject(std::unique_ptr<KivoAbstractObject> body);
