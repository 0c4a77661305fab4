/*
 * Holds one operand of unknown kind and passes each call on to it, so that callers can copy, store
 * and decode operands without knowing their class. Decoding picks the class by the first letter,
 * and copying goes through clone() because only the operand knows its own type. When there is no
 * operand, queries fall back to neutral answers, setters do nothing, and evaluating or encoding
 * fails through the status.
 */
#include "kivo/command/general_primary.h"

#include "kivo/command/attribute_primary.h"
#include "kivo/command/constant_primary.h"
#include "kivo/command/stored_form.h"

#include <cstring>

// Decodes into a temporary envelope through the reader and moves the operand out of it, so the
// choice by letter is written only once, in the constructor below.
GeneralPrimary::GeneralPrimary(KivoStatus &status, KivoString &text, bool isFileName) {
  readFront(text, [&](StoredFormText &reader) {
    GeneralPrimary decoded(status, reader, isFileName);
    operand = std::move(decoded.operand);
  });
}

// The letter is only looked at, not removed: the operand's constructor receives the text with it.
// An operand whose own decoding fails is still held here, so the status tells success, not the
// presence of an operand.
GeneralPrimary::GeneralPrimary(KivoStatus &status, StoredFormText &text, bool isFileName) {
  const char letter = text.isEmpty() ? '\0' : text.charAt(0);
  if (letter == 'A')
    operand = std::make_unique<AttributePrimary>(status, text);
  else if (letter != '\0' && std::strchr("FGNST", letter))
    operand = std::make_unique<ConstantPrimary>(status, text, isFileName);
  else
    fail(status, kMalformedFormCode, FormTag::GeneralPrimary);
}

GeneralPrimary::GeneralPrimary(const Primary &held) : operand(held.clone()) {}

GeneralPrimary::GeneralPrimary(const GeneralPrimary &other)
    : Primary(other), operand(other.operand ? other.operand->clone() : nullptr) {}

GeneralPrimary &GeneralPrimary::operator=(const GeneralPrimary &other) {
  // The clone is made before reset() deletes the old operand, so assigning from an envelope nested
  // inside this one still reads a live object.
  if (this != &other)
    operand.reset(other.operand ? other.operand->clone() : nullptr);
  return *this;
}

GeneralPrimary::~GeneralPrimary() = default;

// The caller owns the new object.
Primary *GeneralPrimary::clone() const { return new GeneralPrimary(*this); }

// Only this side is unwrapped; `other` is handed to the operand as it came, even if it is an
// envelope.
bool GeneralPrimary::equals(const Primary &other) const {
  return operand && operand->equals(other);
}

// Gives the id of the operand and not one for the envelope, so a check by type sees through the
// wrapping.
KivoClassId GeneralPrimary::typeId() const { return operand ? operand->typeId() : nullClassId(); }

bool GeneralPrimary::hasValue() const { return operand && operand->hasValue(); }
bool GeneralPrimary::hasAttribute() const { return operand && operand->hasAttribute(); }
bool GeneralPrimary::hasPath() const { return operand && operand->hasPath(); }
bool GeneralPrimary::hasClass() const { return operand && operand->hasClass(); }
bool GeneralPrimary::hasSourceName() const { return operand && operand->hasSourceName(); }

// The qualified call runs the base version directly. An unqualified getValue() would come back to
// this override and never end.
KivoValue GeneralPrimary::getValue() const {
  return operand ? operand->getValue() : Primary::getValue();
}
KivoAttribute GeneralPrimary::getAttribute() const {
  return operand ? operand->getAttribute() : Primary::getAttribute();
}
KivoRelationshipPath GeneralPrimary::getPath() const {
  return operand ? operand->getPath() : Primary::getPath();
}
KivoString GeneralPrimary::getSourceName() const {
  return operand ? operand->getSourceName() : Primary::getSourceName();
}
KivoClass GeneralPrimary::getClass() const {
  return operand ? operand->getClass() : Primary::getClass();
}

// Without an operand the value is dropped and nothing reports it, as the setters have no status.
void GeneralPrimary::setValue(const KivoValue &value) {
  if (operand)
    operand->setValue(value);
}
void GeneralPrimary::setAttribute(const KivoAttribute &attribute) {
  if (operand)
    operand->setAttribute(attribute);
}
void GeneralPrimary::setPath(const KivoRelationshipPath &path) {
  if (operand)
    operand->setPath(path);
}
void GeneralPrimary::setSource(const KivoClass &sourceClass,
                               const std::optional<KivoString> &sourceName) {
  if (operand)
    operand->setSource(sourceClass, sourceName);
}

KivoValue GeneralPrimary::evaluate(KivoStatus &status, const KivoBindingStack &bindings) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPrimary);
    return KivoValue();
  }
  return operand->evaluate(status, bindings);
}

KivoValue GeneralPrimary::evaluateOn(KivoStatus &status, const KivoObject &object,
                                     const KivoBindingStack &bindings) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPrimary);
    return KivoValue();
  }
  return operand->evaluateOn(status, object, bindings);
}

KivoString GeneralPrimary::encode(KivoStatus &status) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPrimary);
    return KivoString();
  }
  return operand->encode(status);
}

KivoString GeneralPrimary::describe(KivoStatus &status) const {
  if (!operand) {
    fail(status, kInvalidNodeCode, FormTag::GeneralPrimary);
    return KivoString();
  }
  return operand->describe(status);
}
