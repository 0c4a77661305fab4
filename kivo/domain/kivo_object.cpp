/*
 * Gives domain objects value behaviour on top of polymorphic bodies: a handle owns its body,
 * copies clone it, and moves hand it over. Building from arguments first rejects empty values,
 * then lets the class's constructor object or else its domain do the work. The constructor
 * arguments are what display text and equality rest on, so bodies normally keep the list after the
 * first request. Questions put to an undefined handle are answered here, without reaching a body.
 */
#include "kivo/domain/kivo_object.h"

#include "kivo/domain/argument_images.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/object_constructor.h"

#include <iostream>
#include <utility>

namespace {

using ArgumentList = QX_TUnboundedSequence<KivoAttributeValue>;

constexpr int kNoArgumentsCode = 62;
constexpr int kMakeFailedCode = 62;

void reportUndefined(KivoStatus &status, const char *line) {
  std::cerr << line << std::endl;
  status = undefinedObjectStatus();
}

bool madeWell(const KivoAbstractObject &body) {
  if (!body.getStatus().isError())
    return true;
  std::cerr << "***makeObject returning undefined object***" << std::endl;
  return false;
}

} // namespace

KivoAbstractObject::KivoAbstractObject() = default;

KivoAbstractObject::KivoAbstractObject(const KivoAbstractObject &other) = default;

KivoAbstractObject &KivoAbstractObject::operator=(const KivoAbstractObject &other) = default;

KivoAbstractObject::~KivoAbstractObject() = default;

KivoString KivoAbstractObject::getDisplayText(KivoStatus &result) {
  ArgumentList arguments;
  // The status must come in as ok: a kept list is handed out without touching it, so an old error
  // would be taken for a failure of this call. KivoObject::getDisplayText resets it first.
  getCachedConstructorArguments(result, arguments);
  if (result.isError())
    return "Undefined";
  if (arguments.IsEmpty()) {
    result = KivoStatus(kNoArgumentsCode, kMsgNoConstructorArguments);
    return KivoString();
  }
  return argumentImages(arguments, 0);
}

KivoString KivoAbstractObject::getObjectId() { return KivoString(); }

host::com::IUnknown *KivoAbstractObject::getInterface() { return nullptr; }

void KivoAbstractObject::adjustFileArguments(ArgumentList &, int) {}

ArgumentList &KivoAbstractObject::getCachedConstructorArguments(KivoStatus &result,
                                                                ArgumentList &arguments) {
  if (!keepsConstructorArguments())
    return getConstructorArguments(result, arguments);
  if (!argumentCache) {
    getConstructorArguments(result, arguments);
    // Kept whatever the outcome: the question is asked of the body once.
    argumentCache = std::make_shared<const ArgumentList>(arguments);
    return arguments;
  }
  // The caller may pass the kept list itself, in which case there is nothing to copy.
  if (&arguments != argumentCache.get())
    arguments = *argumentCache;
  return arguments;
}

// The reference points either into the cache, which lives at least as long as this body, or at the
// list the body has just filled, so `made` must outlive its use.
const ArgumentList &KivoAbstractObject::constructorArguments(KivoStatus &result,
                                                             ArgumentList &made) {
  if (!keepsConstructorArguments())
    return getConstructorArguments(result, made);
  if (!argumentCache) {
    auto arguments = std::make_shared<ArgumentList>();
    getConstructorArguments(result, *arguments);
    argumentCache = std::move(arguments);
  }
  return *argumentCache;
}

KivoObject::KivoObject(const KivoAbstractObject &body) : body(body.clone()) {}

KivoObject::KivoObject(const KivoClass &objectClass, const ArgumentList &arguments,
                       KivoStatus &status, int mode) {
  status = okStatus();
  // The first empty value ends construction with the handle still undefined. For the values a,
  // empty, c the loop stops at index 1, and neither the constructor object nor the domain is
  // asked.
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    if (arguments[index].getText().isEmpty()) {
      status = KivoStatus(kMakeFailedCode, kMsgEmptyArgumentValue);
      return;
    }
  }
  // The class shares its constructor object and offers it as const, so a clone does the work. The
  // temporary lives until the end of the statement, after the result has been assigned.
  if (const KivoObjectConstructor *constructor = objectClass.getConstructorObject())
    *this = std::unique_ptr<KivoObjectConstructor>(constructor->clone())
                ->construct(status, objectClass, arguments, mode);
  else
    *this = objectClass.getDomain().makeObject(objectClass, arguments, status, mode);
}

KivoObject::KivoObject(const KivoObject &other)
    : body(other.body ? other.body->clone() : nullptr) {}

KivoObject &KivoObject::operator=(const KivoObject &other) {
  // Covers self-assignment and the case of two undefined objects, since two handles do not
  // otherwise share a body.
  if (body == other.body)
    return *this;
  // Cloning before deleting means that a clone that throws leaves this object as it was.
  KivoAbstractObject *copy = other.body ? other.body->clone() : nullptr;
  delete body;
  body = copy;
  return *this;
}

KivoObject &KivoObject::operator=(KivoObject &&other) noexcept {
  // Without this test a self-move would delete the body and then keep a pointer to it.
  if (this != &other) {
    delete body;
    body = other.body;
    other.body = nullptr;
  }
  return *this;
}

KivoObject::~KivoObject() { delete body; }

const KivoObject &KivoObject::undefinedObject() {
  static const KivoObject undefined;
  return undefined;
}

bool KivoObject::operator==(const KivoObject &other) const {
  if (!body || !other.body)
    return !body && !other.body;
  KivoStatus ignored;
  if (body->getClass(ignored) != other.body->getClass(ignored))
    return false;
  // Two lists are needed because a body that keeps none fills the one it is given; with a single
  // list the second call would overwrite the first and the comparison would see one list twice.
  ArgumentList madeMine;
  ArgumentList madeOther;
  return body->constructorArguments(ignored, madeMine) ==
         other.body->constructorArguments(ignored, madeOther);
}

KivoClass KivoObject::getClass(KivoStatus &status) const {
  if (!body) {
    reportUndefined(status, "***ERROR, getClass() called on undefined object***");
    return KivoClass::undefinedClass();
  }
  status = okStatus();
  return body->getClass(status);
}

KivoString KivoObject::getDisplayText(KivoStatus &status) const {
  if (!body) {
    reportUndefined(status, "***ERROR display called with undefined object");
    return "Undefined";
  }
  status = okStatus();
  return body->getDisplayText(status);
}

KivoStatus KivoObject::display() const {
  KivoStatus status;
  if (!body) {
    reportUndefined(status, "***ERROR display called with undefined object");
    return status;
  }
  body->display(status);
  return status;
}

KivoString KivoObject::getObjectId() const { return body ? body->getObjectId() : KivoString(); }

host::com::IUnknown *KivoObject::getInterface() const {
  return body ? body->getInterface() : nullptr;
}

ArgumentList &KivoObject::getConstructorArguments(ArgumentList &result, KivoStatus &status) const {
  if (!body) {
    reportUndefined(status, "***ERROR, getConstructorArguments() called on undefined object***");
    // Emptied so that values from an earlier call are not mistaken for an answer.
    result.Clear();
    return result;
  }
  status = okStatus();
  return body->getCachedConstructorArguments(status, result);
}

KivoObject makeObject(const KivoAbstractObject &body) {
  return madeWell(body) ? KivoObject(body) : KivoObject();
}

// The pointer must not be null, as the body's status is read first. A body whose construction
// failed is destroyed with the parameter.
KivoObject makeObject(std::unique_ptr<KivoAbstractObject> body) {
  return madeWell(*body) ? KivoObject(std::move(body)) : KivoObject();
}
