/*
 * Tests whether an object is of a given class or of one derived from it. Without a source name
 * select() tests each object in the list; with one it tests the object bound to that name, and the
 * answer then holds for the whole list. The test works on objects in memory only, so evaluate(),
 * which would have to fill a query filter, refuses it.
 */
#include "kivo/command/comparisons.h"
#include "kivo/command/source.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

namespace {

// Failure of either lookup is left in the status, and the callers must check it before they keep
// the class.
KivoClass lookUpClass(KivoStatus &status, const KivoString &domainName,
                      const KivoString &className) {
  const KivoDomain domain(domainName, status);
  if (status.isError())
    return {};
  return KivoClass(domain, className, status);
}

} // namespace

IsExpression::IsExpression(const KivoClass &target, const std::optional<KivoString> &name,
                           const std::optional<KivoClass> &objectClass)
    : targetClass(target), sourceName(name), sourceClass(objectClass) {}

// The form is 'C', an optional source, ':', the target's domain, ':' and its class. "C:D:K" has no
// source, while "Ccust,D,B:D:K" tests the object bound to cust. The target is stored last, so a
// failed decode leaves a node that encode() refuses.
IsExpression::IsExpression(KivoStatus &status, StoredFormText &text) {
  if (text.isEmpty() || text.charAt(0) != 'C') {
    fail(status, kMalformedFormCode, FormTag::IsExpression);
    return;
  }
  text.deleteFirst(1);
  KivoString source;
  if (!cutAtFirst(text, source, ':')) {
    fail(status, kMalformedFormCode, FormTag::IsExpression);
    return;
  }
  if (!source.isEmpty()) {
    KivoString name;
    KivoString domainName;
    // Two cuts are enough for three fields: from "cust,D,B" they take "cust" and "D", and what is
    // left in `source` is the class name.
    if (!cutAtFirst(source, name, ',') || !cutAtFirst(source, domainName, ',')) {
      fail(status, kMalformedFormCode, FormTag::IsExpression);
      return;
    }
    const KivoClass found = lookUpClass(status, domainName, source);
    if (status.isError())
      return;
    sourceName = name;
    sourceClass = found;
  }
  KivoString domainName;
  if (!cutAtFirst(text, domainName, ':')) {
    fail(status, kMalformedFormCode, FormTag::IsExpression);
    return;
  }
  KivoString className;
  // The class may be the last field of the text, so a missing colon is no error here.
  cutAtFirst(text, className, ':');
  const KivoClass found = lookUpClass(status, domainName, className);
  if (status.isError())
    return;
  targetClass = found;
  status = okStatus();
}

IsExpression::~IsExpression() = default;

KivoClassId IsExpression::classTypeId() {
  static const KivoClassId id;
  return id;
}
Expression *IsExpression::clone() const { return new IsExpression(*this); }
KivoClassId IsExpression::typeId() const { return classTypeId(); }

void IsExpression::setSource(const std::optional<KivoString> &name,
                             const std::optional<KivoClass> &objectClass) {
  sourceName = name;
  sourceClass = objectClass;
}

KivoString IsExpression::encode(KivoStatus &status) const {
  // A source name needs the class that binds it.
  if (!targetClass || (sourceName && !sourceClass)) {
    fail(status, kInvalidNodeCode, FormTag::IsExpression);
    return {};
  }
  KivoString out("C");
  // A source class without a name is not written, so it is lost when the form is read back.
  if (sourceName) {
    const KivoClass source = getSourceClass();
    out += std::string_view(*sourceName);
    out += ',';
    out += std::string_view(source.getDomain().getName());
    out += ',';
    out += std::string_view(source.getName());
  }
  out += ':';
  out += std::string_view(targetClass->getDomain().getName());
  out += ':';
  out += std::string_view(targetClass->getName());
  status = okStatus();
  return out;
}

KivoObjectList IsExpression::select(KivoStatus &status, const KivoObjectList &objects,
                                    const KivoBindingStack &bindings) const {
  KivoObjectList result;
  const KivoClass target = getTargetClass();
  // Each object is judged by its own class, so the result may be any part of the list, in the same
  // order. If a class cannot be read, the objects chosen so far come back with the error.
  if (!sourceName) {
    for (std::uint32_t index = 0; index < objects.Length(); ++index) {
      const KivoClass objectClass = objects[index].getClass(status);
      if (status.isError())
        return result;
      if (objectClass.isKindOf(target))
        result.Append(objects[index]);
    }
    status = okStatus();
    return result;
  }
  const KivoClass source = getSourceClass();
  const KivoString sourceDomain = source.getDomain().getName();
  const KivoString targetDomain = target.getDomain().getName();
  // Checked before the binding is looked up, so differing domains are reported even when the name
  // is not bound at all.
  if (sourceDomain != targetDomain) {
    status = KivoStatus(kIncomparableCode, kMsgDomainsDiffer, sourceDomain, targetDomain);
    return result;
  }
  const SourceBinding *binding = findBinding(bindings, *sourceName);
  if (!binding) {
    status = unboundSourceStatus(*sourceName);
    return result;
  }
  // Two classes are checked for a binding. The one its source declares must fit the class this
  // condition was written for; only then is the actual class of the bound object compared with the
  // target.
  if (!binding->getSource()->getClass().isKindOf(source)) {
    status = wrongBindingClassStatus(*binding);
    return result;
  }
  const KivoClass boundClass = binding->getObject().getClass(status);
  if (status.isError())
    return result;
  // The bound object does not depend on the list, so the list is kept whole or the empty result is
  // returned.
  return boundClass.isKindOf(target) ? objects : result;
}

// Fails whatever the bindings hold and leaves the filter alone. An enclosing condition that
// reaches this node fails with it.
void IsExpression::evaluate(KivoStatus &status, const KivoBindingStack &, int &truth,
                            host::talq::QueryFilter *) const {
  truth = kTruthUndecided;
  fail(status, kInvalidNodeCode, FormTag::IsExpression);
}
