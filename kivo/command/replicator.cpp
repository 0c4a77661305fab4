/*
 * Reads and writes the stored form of a REPEAT: head, optional count, source name and class, path,
 * then an optional condition and sort order. The fields up to the path are read by decode, which
 * then calls decodeTail for the rest; that in turn runs decode again for a REPEAT nested after a
 * bar. All levels take their fields off the same text, so each must use up exactly its own part. A
 * nested REPEAT is owned by the outer one and copied with it.
 */
#include "kivo/command/replicator.h"

#include "kivo/command/condition_tail.h"
#include "kivo/command/object_reads.h"
#include "kivo/command/stored_form.h"
#include "kivo/command/stored_form_text.h"
#include "kivo/command/table_record_head.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"

#include <cctype>

namespace {

// Seven digits at most keep the count within 9999999, so it cannot overflow an int.
constexpr int kCountFieldLimit = 7;

// The steps of a REPEAT path: superclass and unary steps as other paths have them, and the
// n-ary step among the class's own n-ary relationships.
bool decodeRepeatPath(KivoStatus &status, const KivoString &field, const KivoClass &start,
                      KivoRelationshipPath &path) {
  const KivoPathRules rules{KivoRelationshipList::Superclasses, KivoRelationshipList::OwnUnary,
                            FormTag::ReplicatorD, FormTag::Replicator};
  KivoClass current = start;
  KivoString steps = field;
  while (!steps.isEmpty()) {
    KivoString step;
    cutAtFirst(steps, step, '.');
    // Steps other than n-ary ones go to decodePath one at a time, with `current` as both start and
    // result, so the walk goes on from the class reached. For "S=A.N=B", A is resolved there and B
    // is then looked up in A's target class.
    if (!step.str().starts_with("N=")) {
      if (!decodePath(status, step, current, rules, path, current))
        return false;
      continue;
    }
    step.deleteFirst(2);
    const KivoRelationship &relationship =
        current.findRelationship(step, status, KivoRelationshipList::OwnNary);
    if (status.isError())
      return false;
    path.Append(relationship);
    current = relationship.getTargetClass();
  }
  status = okStatus();
  return true;
}

// A null answer marks a kind that a REPEAT path cannot store; encode turns it into an error.
const char *stepLetter(int kind) {
  switch (kind) {
  case SUPERCLASS_LINK:
    return "S=";
  case UNARY_RELATIONSHIP:
    return "U=";
  case NARY_RELATIONSHIP:
    return "N=";
  default:
    return nullptr;
  }
}

// Reads leading digits and ignores the rest: "12x" gives 12 and "12345678" gives 1234567. Without
// a digit the result is 0, which encode treats as no count.
int readCount(const KivoString &field) {
  int value = 0;
  for (int at = 0; at < field.length() && at < kCountFieldLimit; ++at) {
    const char c = field.charAt(at);
    if (!std::isdigit(static_cast<unsigned char>(c)))
      break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A bar starts a nested REPEAT; one that follows a text and is followed by no REPEAT's head was
// most often meant inside the text ("SLeeds|York").
void tellBarInText(KivoStatus &status, std::string_view beforeBar, std::string_view afterBar) {
  // Looks at the last field before the bar. With "SLeeds" there and "York:" after the bar, the
  // message names York and SLeeds; if the field does not start with 'S', the earlier status
  // stands.
  const std::size_t colon = beforeBar.rfind(':');
  const std::string_view text =
      colon == std::string_view::npos ? beforeBar : beforeBar.substr(colon + 1);
  if (!text.starts_with('S'))
    return;
  status =
      KivoStatus(kMalformedFormCode,
                 loadString(kMsgNestedRepeatNotAfterBar,
                            KivoString(afterBar.substr(0, afterBar.find(':'))), KivoString(text)));
}

} // namespace

// The nested flag does not create a nested REPEAT; `nested` stays null until setNested supplies
// one.
Replicator::Replicator(const KivoString &name, bool kindQ, const KivoClass &objectClass,
                       const KivoString &sourceName, const KivoClass &sourceClass,
                       const KivoRelationshipPath &path, bool nestedFlag,
                       const std::optional<GeneralPredicate> &condition,
                       const std::optional<Ordering> &ordering, bool domainMark)
    : Source(kindQ ? 'Q' : 'R', name, objectClass), sourceName(sourceName),
      sourceClass(sourceClass), path(path), condition(condition), ordering(ordering),
      domainMark(domainMark), kindQ(kindQ), nestedFlag(nestedFlag) {}

Replicator::Replicator(KivoStatus &status, const KivoString &stored) {
  StoredFormText text(stored.str());
  decode(status, text, true);
}

// kindWritten is false for a nested REPEAT, whose stored form omits the kind; it is then read as
// 'R' and may have an empty name.
void Replicator::decode(KivoStatus &status, StoredFormText &text, bool kindWritten) {
  const StoredFormNesting level;
  if (level.refuse(status, FormTag::Replicator))
    return;
  setKind(kindWritten && !text.isEmpty() && text.charAt(0) == 'Q' ? 'Q' : 'R');
  decodeHead(status, text, kindWritten);
  if (status.isError())
    return;
  // Without a name the commands inside cannot reach its objects; they would be blamed instead.
  if (kindWritten && getName().isEmpty()) {
    fail(status, kMalformedFormCode, FormTag::Replicator, loadString(kMsgRepeatTextNameEmpty));
    return;
  }
  kindQ = getKind() == 'Q';
  KivoString field;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorA);
    return;
  }
  // "^12:Name:" gives the count 12, and the field after it is the source name. Without the caret,
  // the field already read is the source name.
  if (!field.isEmpty() && field.charAt(0) == '^') {
    field.deleteFirst(1);
    count = readCount(field);
    if (!cutAtFirst(text, field, ':')) {
      fail(status, kMalformedFormCode, FormTag::ReplicatorA1);
      return;
    }
  }
  sourceName = field;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorB1);
    return;
  }
  if (!field.isEmpty() && field.charAt(0) == '^') {
    domainMark = true;
    field.deleteFirst(1);
  }
  // The domain is resolved first because the class is looked up in it.
  const KivoDomain domain(field, status);
  if (status.isError())
    return;
  if (!cutAtFirst(text, field, ':')) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorB2);
    return;
  }
  const KivoClass found(domain, field, status);
  if (status.isError())
    return;
  sourceClass = found;
  // An empty path field is as good as none: a REPEAT needs its n-ary step.
  if (!cutAtFirst(text, field, ':') || field.isEmpty()) {
    fail(status, kMalformedFormCode, FormTag::ReplicatorC);
    return;
  }
  // The steps are gathered apart and stored only when all of them resolve, so a failed path leaves
  // `path` unset and isValid false.
  KivoRelationshipPath steps;
  if (!decodeRepeatPath(status, field, found, steps))
    return;
  path = steps;
  decodeTail(status, text);
}

void Replicator::decodeTail(KivoStatus &status, StoredFormText &text) {
  KivoString tail;
  // Splits at the first bar: `tail` gets this REPEAT's own fields, and `text` keeps what follows
  // for the nested one.
  nestedFlag = cutAtFirst(text, tail, '|');
  const KivoString beforeBar = tail;
  // A table record ends the REPEAT's own fields wherever it begins a field, after a sort order
  // too: what follows is the table's look.
  const int record = tableInfoHead(tail);
  if (record >= 0)
    tail = KivoString(tail.str().substr(0, static_cast<std::size_t>(record)));
  if (!tail.isEmpty()) {
    // A colon at the start means there is no condition, as encode writes the sort order's colon
    // straight after the path's.
    if (tail.charAt(0) == ':') {
      tail.deleteFirst(1);
    } else if (!decodeCondition(status, tail)) {
      return;
    }
  }
  if (!tail.isEmpty()) {
    const Ordering decoded(status, tail);
    if (status.isError())
      return;
    // The sort keys must read the class this REPEAT repeats over; the order is stored only after
    // that check.
    if (!refuseUnrelatedReads(status, orderingReads(decoded), getClass(), FormTag::Key,
                              kMsgSortKeyReadsOtherClass))
      return;
    ordering = decoded;
  }
  // Read from the same text, so that a chain of nested REPEATs costs its length once.
  if (record < 0 && nestedFlag && !text.isEmpty()) {
    // Kept before the nested decoding consumes the text, because the message about a bar inside a
    // text quotes it.
    const std::string_view afterBar = text.rest();
    nested = std::make_unique<Replicator>();
    nested->decode(status, text, false);
    if (status.getMessage() == loadString(kMsgCommandHeadIncomplete))
      tellBarInText(status, beforeBar.str(), afterBar);
  }
}

bool Replicator::decodeCondition(KivoStatus &status, KivoString &tail) {
  // Decoding the condition shortens `tail`, so the full text is kept for the comparison below.
  const KivoString written = tail;
  const GeneralPredicate decoded(status, tail);
  if (status.isError())
    return false;
  if (!tail.isEmpty() && tail.charAt(0) != ':' && !tail.str().starts_with("U:")) {
    if (std::optional<KivoStatus> cut = colonCutTextStatus(written.str(), tail.str())) {
      status = *cut;
      return false;
    }
  }
  // What follows a condition is a sort order, which starts with its colon. Another condition
  // there is most often the third comparison under an A or O that joins two: dropping it, or
  // reading it as a sort order, would repeat over the wrong objects.
  if (!tail.isEmpty() && tail.charAt(0) != ':' && !tail.str().starts_with("U:")) {
    // A trial on a copy with its own status: if it fails, `tail` and `status` are untouched and
    // decodeTail reads the rest as a sort order.
    KivoString rest = tail;
    KivoStatus trial;
    const GeneralPredicate further(trial, rest);
    if (trial.isOk())
      return fail(status, kMalformedFormCode, FormTag::Replicator,
                  loadString(kMsgRepeatConditionLeftOver, tail));
  }
  if (!refuseUnrelatedReads(status, conditionReads(decoded), getClass(), FormTag::GeneralPredicate,
                            kMsgConditionReadsOtherClass))
    return false;
  condition = decoded;
  return true;
}

Replicator::Replicator(const Replicator &other)
    : Source(other), sourceName(other.sourceName), sourceClass(other.sourceClass), path(other.path),
      condition(other.condition), ordering(other.ordering), domainMark(other.domainMark),
      kindQ(other.kindQ), nestedFlag(other.nestedFlag),
      nested(other.nested ? std::make_unique<Replicator>(*other.nested) : nullptr),
      count(other.count) {}

Replicator &Replicator::operator=(const Replicator &other) {
  if (this != &other) {
    Source::operator=(other);
    sourceName = other.sourceName;
    sourceClass = other.sourceClass;
    path = other.path;
    condition = other.condition;
    ordering = other.ordering;
    domainMark = other.domainMark;
    kindQ = other.kindQ;
    nestedFlag = other.nestedFlag;
    nested = other.nested ? std::make_unique<Replicator>(*other.nested) : nullptr;
    count = other.count;
  }
  return *this;
}

Replicator::~Replicator() = default;

Source *Replicator::clone() const { return new Replicator(*this); }

// An empty path still passes, since only its presence is tested; encode refuses it separately.
bool Replicator::isValid() const { return Source::isValid() && sourceName && sourceClass && path; }

void Replicator::setSource(const KivoString &name, const KivoClass &objectClass) {
  sourceName = name;
  sourceClass = objectClass;
}

// The copy is made before the old nested REPEAT is released, so `value` may be that very one.
void Replicator::setNested(const Replicator &value) {
  nestedFlag = true;
  nested = std::make_unique<Replicator>(value);
}

bool Replicator::operator==(const Replicator &other) const {
  return Source::operator==(other) && nestedFlag == other.nestedFlag;
}

KivoString Replicator::encode(KivoStatus &status) const {
  if (!isValid()) {
    fail(status, kInvalidNodeCode, FormTag::Replicator);
    return {};
  }
  KivoString out = encodeHead(status);
  if (count > 0) {
    out += '^';
    out += std::to_string(count);
    out += ':';
  }
  out += std::string_view(*sourceName);
  out += ':';
  if (domainMark)
    out += '^';
  out += std::string_view(encodeClassFields(*sourceClass));
  if (path->IsEmpty()) {
    fail(status, kCannotEncodeCode, FormTag::Replicator);
    return out;
  }
  bool first = true;
  for (QX_TSingleListIterator<KivoRelationship> step(*path); !step.IsDone(); step.Next()) {
    const char *letter = stepLetter(step.CurrentItem()->getKind());
    if (!letter) {
      fail(status, kWrongKindCode, FormTag::Replicator);
      return out;
    }
    if (!first)
      out += '.';
    first = false;
    out += letter;
    out += std::string_view(step.CurrentItem()->getName());
  }
  out += ':';
  if (condition) {
    out += std::string_view(condition->encode(status));
    if (status.isError())
      return out;
  }
  // The colon is written without a condition too; decodeTail relies on it to tell a sort order
  // from a condition.
  if (ordering) {
    out += ':';
    out += std::string_view(ordering->encode(status));
    if (status.isError())
      return out;
  }
  status = okStatus();
  return out;
}

// Adds the directly nested REPEAT after a bar, without its first two characters, because decode
// reads it with kindWritten false. The minimum keeps substr from throwing when a failed encoding
// returns a shorter text.
KivoString Replicator::encodeWithNested(KivoStatus &status) const {
  KivoString out = encode(status);
  if (status.isError() || !nestedFlag || !nested)
    return out;
  const KivoString inner = nested->encode(status);
  out += '|';
  out += std::string_view(inner).substr(std::min<std::size_t>(2, inner.str().size()));
  return out;
}
