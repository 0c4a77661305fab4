/*
 * Lets any source command be held and copied by value, and pairs it with its current object as a
 * binding. GeneralSource owns a clone of the command and forwards to it; SourceBinding owns a
 * GeneralSource in turn, so copying a binding copies the command as well. The functions at the end
 * search a stack of bindings by name and check what they find before handing out its object.
 */
#include "kivo/command/source_binding.h"

#include "kivo/command/stored_form.h"
#include "kivo/foundation/messages.h"

// Works on a clone, so the caller keeps its own command and later changes to either do not reach
// the other.
GeneralSource::GeneralSource(const Source &held) : command(held.clone()) {}

GeneralSource::GeneralSource(const GeneralSource &other)
    : Source(other), command(other.command ? other.command->clone() : nullptr) {}

// Replaces the held command with a fresh clone, or with none if the other holds none; the two
// never share one.
GeneralSource &GeneralSource::operator=(const GeneralSource &other) {
  if (this != &other) {
    Source::operator=(other);
    command.reset(other.command ? other.command->clone() : nullptr);
  }
  return *this;
}

GeneralSource::~GeneralSource() = default;

Source *GeneralSource::clone() const { return new GeneralSource(*this); }
bool GeneralSource::isValid() const { return command && command->isValid(); }
// Without a command the getters fall back on the base class's own fields, while isValid is false.
char GeneralSource::getKind() const { return command ? command->getKind() : Source::getKind(); }
KivoString GeneralSource::getName() const {
  return command ? command->getName() : Source::getName();
}
KivoClass GeneralSource::getClass() const {
  return command ? command->getClass() : Source::getClass();
}
// The setters change the held command only; without one the value is dropped and the base fields
// stay untouched.
void GeneralSource::setKind(char letter) {
  if (command)
    command->setKind(letter);
}
void GeneralSource::setName(const KivoString &text) {
  if (command)
    command->setName(text);
}
void GeneralSource::setClass(const KivoClass &objectClass) {
  if (command)
    command->setClass(objectClass);
}

KivoString GeneralSource::encode(KivoStatus &status) const {
  if (!command) {
    fail(status, kInvalidNodeCode, FormTag::GeneralSource);
    return KivoString();
  }
  return command->encode(status);
}

// The held command does the work through its virtual evaluate, so callers need not know its type;
// an empty holder fails with the invalid-node status and no objects.
QX_TUnboundedSequence<KivoObject>
GeneralSource::evaluate(KivoStatus &status, const KivoBindingStack &bindings, int sortFlag) {
  if (!command) {
    fail(status, kInvalidNodeCode, FormTag::GeneralSource);
    return {};
  }
  return command->evaluate(status, bindings, sortFlag);
}

SourceBinding::SourceBinding(const GeneralSource &held, const KivoObject &object)
    : source(std::make_unique<GeneralSource>(held)), object(object) {}

// The source is copied deeply, so a binding stays usable after the one it was copied from is gone.
SourceBinding::SourceBinding(const SourceBinding &other)
    : source(other.source ? std::make_unique<GeneralSource>(*other.source) : nullptr),
      object(other.object) {}

SourceBinding &SourceBinding::operator=(const SourceBinding &other) {
  if (this != &other) {
    source = other.source ? std::make_unique<GeneralSource>(*other.source) : nullptr;
    object = other.object;
  }
  return *this;
}

SourceBinding::~SourceBinding() = default;

bool SourceBinding::operator==(const SourceBinding &other) const {
  // Two bindings without a source can still be equal by their objects; one with and one without
  // never are.
  if (!source || !other.source)
    return !source && !other.source && object == other.object;
  return *source == *other.source && object == other.object;
}

// Searches from the top of the stack, so an inner command hides an outer one of the same name:
// with "a", "b", "a" from the top, "a" gives item 0. The result points to the stack's own item and
// must not outlive it; null means no match.
const SourceBinding *findBinding(const KivoBindingStack &bindings, const KivoString &name) {
  for (std::uint32_t index = 0; index < bindings.Cardinality(); ++index) {
    const SourceBinding *binding = bindings.ItemAt(index);
    if (binding->getSource() && binding->getSource()->getName() == name)
      return binding;
  }
  return nullptr;
}

// The binding must have a source, since it is dereferenced unchecked; those returned by
// findBinding do.
KivoStatus wrongBindingClassStatus(const SourceBinding &binding) {
  const Source &command = *binding.getSource();
  return failureStatus(
      kWrongKindCode, FormTag::Replicator,
      loadString(kMsgBindingWrongClass, command.getName(), command.getClass().getName()));
}

// Returns the current object of the named source, or an undefined object with the reason in
// `status`. The binding is checked for existence before its class is read, and the class before
// the object.
KivoObject boundObject(KivoStatus &status, const KivoBindingStack &bindings,
                       const KivoString &sourceName, const KivoClass &sourceClass) {
  const SourceBinding *binding = findBinding(bindings, sourceName);
  if (!binding) {
    status = unboundSourceStatus(sourceName);
    return KivoObject();
  }
  if (!binding->getSource()->getClass().isKindOf(sourceClass)) {
    status = wrongBindingClassStatus(*binding);
    return KivoObject();
  }
  // A binding may exist without a defined object; this gives the same status as a unary step
  // without a target in a REPEAT path.
  if (binding->getObject().isUndefined()) {
    status = KivoStatus(kNotFoundCode, kMsgPathLeadsNowhere);
    return KivoObject();
  }
  status = okStatus();
  return binding->getObject();
}
