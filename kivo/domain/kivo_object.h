// KivoObject: the value-type handle of one thing of a domain, owning a polymorphic body that
// each domain derives from KivoAbstractObject. Copies clone the body; null is the undefined
// object.
#pragma once

#include "kivo/domain/kivo_class.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include "host/com/unknown.h"

#include <memory>

class KivoAttributeValue;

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
  // The outcome of the body's construction.
  const KivoStatus &getStatus() const { return status; }

protected:
  KivoAbstractObject();
  KivoAbstractObject(const KivoAbstractObject &other);
  KivoAbstractObject &operator=(const KivoAbstractObject &other);

  KivoStatus status;

private:
  std::unique_ptr<QX_TUnboundedSequence<KivoAttributeValue>> argumentCache;
};

class KivoObject {
public:
  // The undefined object.
  KivoObject() = default;
  // Holds a clone; the caller keeps its body.
  explicit KivoObject(const KivoAbstractObject &body);
  KivoObject(const KivoObject &other);
  KivoObject &operator=(const KivoObject &other);
  ~KivoObject();

  static const KivoObject &undefinedObject();
  bool isUndefined() const { return body == nullptr; }
  KivoAbstractObject *getBody() const { return body; }

  // Same class and equal constructor arguments; an undefined object equals only another.
  bool operator==(const KivoObject &other) const;
  bool operator!=(const KivoObject &other) const { return !(*this == other); }

  KivoClass getClass(KivoStatus &status) const;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(QX_TUnboundedSequence<KivoAttributeValue> &result,
                          KivoStatus &status) const;

private:
  KivoAbstractObject *body = nullptr;
};

// How a domain hands out a body it has just built: the undefined object when the body's
// construction failed.
KivoObject makeObject(const KivoAbstractObject &body);
