#include "kivo/command/ordering.h"

#include "kivo/command/object_access.h"
#include "kivo/command/source.h"
#include "kivo/command/stored_form.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_numbers.h"
#include "kivo/foundation/text_utilities.h"

#include <vector>

namespace {

bool namesDomain(const KivoString &name) {
  KivoStatus lookup;
  const KivoDomain domain(name, lookup);
  return lookup.isOk();
}

// A key whose domain cannot be found because a colon too many stands before it: its domain field
// is empty, or holds the flags (the guide's key with empty flags copied, and flags put after its
// colon, in either case). Told as the key's mistake rather than as an unknown domain.
bool hasColonTooMany(const KivoString &flags, KivoString afterFlags) {
  KivoString domainName;
  cutAtFirst(afterFlags, domainName, ':');
  if (domainName.isEmpty())
    return true;
  if (!flags.isEmpty() || domainName.str().find_first_not_of("AFNRafnr") != std::string::npos)
    return false;
  return !namesDomain(domainName);
}

} // namespace

Key::Key(const KivoAttribute &attribute, const KivoRelationshipPath &path, bool foldCase,
         bool numeric, bool reverse)
    : attribute(attribute), path(path), foldCase(foldCase), numeric(numeric), reverse(reverse) {}

Key::Key(KivoStatus &status, const KivoString &stored) {
  KivoString text = stored;
  KivoString flags;
  if (!cutAtFirst(text, flags, ':')) {
    fail(status, kMalformedFormCode, FormTag::Key);
    return;
  }
  for (const char flag : flags.str()) {
    switch (flag) {
    case 'A':
      numeric = false;
      break;
    case 'F':
      foldCase = true;
      break;
    case 'N':
      numeric = true;
      break;
    case 'R':
      reverse = true;
      break;
    default:
      // A domain's name where the flags go is a key a colon short, not a wrong flag.
      if (namesDomain(flags))
        fail(status, kMalformedFormCode, FormTag::Key);
      else
        fail(status, kMalformedFormCode, FormTag::Key,
             loadString(kMsgSortFlagUnknown, KivoString(flag)));
      return;
    }
  }
  const KivoString afterFlags = text;
  KivoClass keyClass;
  if (!decodeClassFields(status, text, keyClass, FormTag::Key, FormTag::Key)) {
    if (hasColonTooMany(flags, afterFlags))
      fail(status, kMalformedFormCode, FormTag::Key);
    return;
  }
  KivoString pathField;
  if (!cutAtFirst(text, pathField, ':')) {
    fail(status, kMalformedFormCode, FormTag::Key);
    return;
  }
  const KivoPathRules rules{KivoRelationshipList::Ancestors, KivoRelationshipList::Unary,
                            FormTag::Key, FormTag::Key};
  KivoClass reached;
  if (!decodePath(status, pathField, keyClass, rules, path, reached))
    return;
  KivoString name;
  cutAtFirst(text, name, ':');
  // The attribute ends the key: a flag or a second key written after it would be dropped, and
  // the objects sorted otherwise than meant. One colon closing the field is no text.
  if (!text.isEmpty()) {
    fail(status, kMalformedFormCode, FormTag::Key, loadString(kMsgSortKeyTextLeftOver, name, text));
    return;
  }
  const KivoAttribute &found = reached.findAttribute(name, status);
  if (status.isError()) {
    status =
        failureStatus(kUnknownAttributeCode, FormTag::Key, unknownAttributeMessage(reached, name));
    return;
  }
  attribute = found;
  status = okStatus();
}

Key::~Key() = default;

KivoClass Key::getKeyClass() const {
  if (!path.IsEmpty())
    return path.Head().getSourceClass();
  return getAttribute().getClass();
}

KivoString Key::encode(KivoStatus &status) const {
  if (!attribute) {
    fail(status, kInvalidNodeCode, FormTag::Key);
    return {};
  }
  KivoString out;
  if (foldCase)
    out += 'F';
  if (numeric)
    out += 'N';
  if (reverse)
    out += 'R';
  out += ':';
  out += std::string_view(encodeClassFields(getKeyClass()));
  if (!encodePath(status, path, FormTag::Key, out))
    return out;
  out += ':';
  out += std::string_view(attribute->getName());
  return out;
}

KivoValue Key::evaluate(const KivoObject &object, KivoStatus &status) const {
  if (!attribute) {
    fail(status, kInvalidNodeCode, FormTag::Key);
    return {};
  }
  const KivoObject reached = followPath(status, object, path, FormTag::Key);
  if (status.isError())
    return {};
  KivoValue value = reached.getAttributeValue(*attribute, status);
  if (status.isError())
    return {};
  if (foldCase && value.getType() == STRING)
    value.setString(toUpper(value.getText()));
  return value;
}

Ordering::Ordering(KivoStatus &status, const KivoString &stored) {
  KivoString text = stored;
  unique = text.str().starts_with("U:");
  if (!unique && !text.str().starts_with(":")) {
    // Most often a colon short before it, which took the first flag as the order's colon.
    fail(status, kMalformedFormCode, FormTag::Ordering,
         loadString(kMsgSortOrderWithoutColon, text));
    return;
  }
  text.deleteFirst(unique ? 2 : 1);
  status = okStatus();
  while (!text.isEmpty()) {
    KivoString field;
    cutAtFirst(text, field, ',');
    const Key key(status, field);
    if (status.isError())
      return;
    keys.Append(key);
  }
}

KivoString Ordering::encode(KivoStatus &status) const {
  KivoString out(unique ? "U:" : ":");
  status = okStatus();
  bool first = true;
  for (QX_TSingleListIterator<Key> key(keys); !key.IsDone(); key.Next()) {
    if (!first)
      out += ',';
    first = false;
    out += std::string_view(key.CurrentItem()->encode(status));
    if (status.isError())
      return out;
  }
  return out;
}
