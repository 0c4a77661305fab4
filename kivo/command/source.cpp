/*
 * Reads, writes and compares the head shared by all source commands. Decoding cuts fields off the
 * front of the text in stored order, so what follows the head is left for the derived command;
 * encoding writes the same fields back. Name and class stay optional until read or set, and
 * isValid tells whether both are there.
 */
#include "kivo/command/source.h"

#include "kivo/command/stored_form.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/text_utilities.h"

// Lends the string to a reader for the other overload and carries its result out of the lambda.
bool decodeClassFields(KivoStatus &status, KivoString &text, KivoClass &found, FormTag domainTag,
                       FormTag classTag) {
  bool decoded = false;
  readFront(text, [&](StoredFormText &reader) {
    decoded = decodeClassFields(status, reader, found, domainTag, classTag);
  });
  return decoded;
}

bool decodeClassFields(KivoStatus &status, StoredFormText &text, KivoClass &found,
                       FormTag domainTag, FormTag classTag) {
  KivoString field;
  if (!cutAtFirst(text, field, ':'))
    return fail(status, kMalformedFormCode, domainTag);
  // The domain must be found first, because the class name is looked up inside it.
  const KivoDomain domain(field, status);
  if (status.isError())
    return false;
  if (!cutAtFirst(text, field, ':'))
    return fail(status, kMalformedFormCode, classTag);
  // Assigned even when the lookup fails, so `found` is usable only if the function returns true.
  found = KivoClass(domain, field, status);
  return status.isOk();
}

KivoString encodeClassFields(const KivoClass &objectClass) {
  KivoString fields = objectClass.getDomain().getName();
  fields += ':';
  fields += std::string_view(objectClass.getName());
  fields += ':';
  return fields;
}

Source::~Source() = default;

Source::Source(char kind, const KivoString &name, const KivoClass &objectClass)
    : kind(kind), name(name), objectClass(objectClass) {}

// The kind is set before decoding because decodeHead compares the text's first letter with it.
Source::Source(KivoStatus &status, char kind, KivoString &text) : kind(kind) {
  readFront(text, [&](StoredFormText &reader) { decodeHead(status, reader, true); });
}

void Source::decodeHead(KivoStatus &status, StoredFormText &text, bool kindWritten) {
  if (kindWritten) {
    // The length test comes first so that both characters exist when they are read.
    if (text.length() < 2 || text.charAt(0) != kind || text.charAt(1) != ':') {
      fail(status, kMalformedFormCode, FormTag::Source);
      return;
    }
    text.deleteFirst(2);
  }
  // A head cut short is a slip in a template's comment: the status says what a head holds.
  KivoString field;
  if (!cutAtFirst(text, field, ':')) {
    status = KivoStatus(kMalformedFormCode, kMsgCommandHeadIncomplete);
    return;
  }
  name = field;
  // A local receives the class so that a failed lookup leaves `objectClass` as it was. Only the
  // malformed status is reworded; lookup failures keep their own.
  KivoClass found;
  if (decodeClassFields(status, text, found, FormTag::Source, FormTag::Source))
    objectClass = found;
  else if (status.getCode() == kMalformedFormCode)
    status = KivoStatus(kMalformedFormCode, kMsgCommandHeadIncomplete);
}

// Tests presence, not content: an empty name that was read or set counts.
bool Source::isValid() const { return kind != 0 && name && objectClass; }
char Source::getKind() const { return kind; }
KivoString Source::getName() const { return name.value_or(KivoString()); }
KivoClass Source::getClass() const { return objectClass.value_or(KivoClass()); }
void Source::setKind(char letter) { kind = letter; }
void Source::setName(const KivoString &text) { name = text; }
void Source::setClass(const KivoClass &value) { objectClass = value; }

// An invalid source equals nothing, not even itself. The virtual getters are used, so a derived
// class that overrides them is compared by what it reports.
bool Source::operator==(const Source &other) const {
  return isValid() && other.isValid() && getKind() == other.getKind() &&
         getName() == other.getName() && getClass() == other.getClass();
}

// Validity is not checked; an absent name is written as an empty field. Kind R, name "a", domain
// "d" and class "c" give "R:a:d:c:".
KivoString Source::encodeHead(KivoStatus &status) const {
  KivoString head(getKind());
  head += ':';
  head += std::string_view(getName());
  head += ':';
  head += std::string_view(encodeClassFields(getClass()));
  status = okStatus();
  return head;
}
