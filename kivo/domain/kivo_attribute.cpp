/*
 * Builds, copies and compares the descriptions of properties. The constructor chosen fixes where a
 * value comes from: a getter, a graphic getter, a base attribute with two markers, a command with
 * argument attributes, or nothing. Base and arguments are held as owned copies. The typed flag,
 * also set at construction, later selects the rule by which equality compares.
 */
#include "kivo/domain/kivo_attribute.h"

#include "kivo/domain/kivo_value.h"
#include "kivo/foundation/text_utilities.h"

namespace {

// Kinds with which the repository marks file names.
constexpr int kNoKind = 12;
constexpr int kFileNameKinds[] = {7, 9};

const KivoString kNoMarker = "undefined";

} // namespace

KivoAttribute::KivoAttribute()
    : name("Undefined"), type(UNDEFINED), kind(kNoKind), owner(), typed(1), startMarker(kNoMarker),
      endMarker(kNoMarker) {}

KivoAttribute::KivoAttribute(const KivoString &name, int type, const KivoClass &owner,
                             KivoAttributeGetter getter)
    : name(name), type(type), kind(kNoKind), owner(owner), typed(0), getter(getter),
      startMarker(kNoMarker), endMarker(kNoMarker) {}

KivoAttribute::KivoAttribute(const KivoString &name, const KivoClass &owner,
                             KivoGraphicAttributeGetter getter)
    : name(name), type(GRAPHIC), kind(kNoKind), owner(owner), typed(0), graphicGetter(getter),
      startMarker(kNoMarker), endMarker(kNoMarker) {}

KivoAttribute::KivoAttribute(const KivoString &name, int type, const KivoClass &owner)
    : name(name), type(type), kind(kNoKind), owner(owner), typed(1), startMarker(kNoMarker),
      endMarker(kNoMarker) {}

// The class comes from the base, and typed is 0, so two keywords of one class are equal by name
// alone, whatever their markers.
KivoAttribute::KivoAttribute(const KivoString &name, const KivoAttribute &base,
                             const KivoString &startMarker, const KivoString &endMarker)
    : name(name), type(STRING), kind(kNoKind), owner(base.owner), typed(0), keyword(1),
      base(std::make_unique<KivoAttribute>(base)), startMarker(startMarker), endMarker(endMarker) {}

KivoAttribute::KivoAttribute(const KivoString &name, const KivoClass &owner,
                             const KivoString &command,
                             const QX_TUnboundedSequence<KivoAttribute> &arguments)
    : name(name), type(STRING), kind(kNoKind), owner(owner), typed(0), startMarker(kNoMarker),
      endMarker(kNoMarker), script(1), command(command),
      arguments(std::make_unique<QX_TUnboundedSequence<KivoAttribute>>(arguments)) {}

// Only the members without a default are initialised here; assignment copies the rest, so a member
// added to the class must be added there too.
KivoAttribute::KivoAttribute(const KivoAttribute &other)
    : type(other.type), kind(other.kind), typed(other.typed) {
  *this = other;
}

KivoAttribute &KivoAttribute::operator=(const KivoAttribute &other) {
  if (&other == this)
    return *this;
  name = other.name;
  alias = other.alias;
  aka = other.aka;
  type = other.type;
  kind = other.kind;
  owner = other.owner;
  typed = other.typed;
  getter = other.getter;
  graphicGetter = other.graphicGetter;
  keyword = other.keyword;
  // Copying the base runs this operator again, so a keyword built on another keyword duplicates
  // the whole chain.
  base = other.keyword && other.base ? std::make_unique<KivoAttribute>(*other.base) : nullptr;
  startMarker = other.startMarker;
  endMarker = other.endMarker;
  script = other.script;
  command = other.command;
  arguments = other.script && other.arguments
                  ? std::make_unique<QX_TUnboundedSequence<KivoAttribute>>(*other.arguments)
                  : nullptr;
  return *this;
}

KivoAttribute::~KivoAttribute() = default;

// One shared instance, created on the first call, so callers can hand out a reference when they
// have no attribute.
const KivoAttribute &KivoAttribute::undefinedAttribute() {
  static const KivoAttribute undefined;
  return undefined;
}

bool KivoAttribute::operator==(const KivoAttribute &other) const {
  if (!equalsIgnoringCase(name, other.name))
    return false;
  // Only the left operand's flag is read, so swapping the operands can change the answer when just
  // one has typed set.
  if (typed == 1)
    return type == other.type;
  return owner == other.owner;
}

KivoString KivoAttribute::getAlias() const { return alias.isEmpty() ? name : alias; }

KivoString KivoAttribute::getAka() const { return aka.isEmpty() ? name : aka; }

// Setting the kind to kNoKind therefore brings the type back as the answer.
int KivoAttribute::getKind() const { return kind == kNoKind ? type : kind; }

bool KivoAttribute::isFileName() const {
  if (type == FILENAME)
    return true;
  // A STRING attribute with kind 7 counts as a file name; without a kind, the type itself is
  // compared with the list.
  const int effective = getKind();
  for (int fileNameKind : kFileNameKinds)
    if (effective == fileNameKind)
      return true;
  return false;
}
