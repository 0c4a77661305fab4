// What an object answers about its members: attribute values (script attributes run their
// command, keyword attributes cut a piece from their base's text) and related objects (extension
// relationships evaluate themselves). Everything else is asked of the member's domain, after the
// object is converted to an object of the member's class.
#include "kivo/domain/kivo_object.h"

#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/extension_relationship.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/foundation/platform/command_runner.h"
#include "kivo/foundation/platform/shell_quote.h"

#include <iostream>

namespace {

// Guards the public methods below: on a null body it logs the line, sets the status and returns
// true, and the caller then returns its empty result at once.
bool undefinedAsked(const KivoAbstractObject *body, KivoStatus &status, const char *line) {
  if (body)
    return false;
  std::cerr << line << std::endl;
  status = undefinedObjectStatus();
  return true;
}

// The piece of the text between the start marker and the end marker (or the line's end).
KivoString extractKeyword(const KivoString &text, const KivoString &start, const KivoString &end) {
  // The text must be longer than both markers together, or no room would be left for a piece. With
  // start "Title: " and end ";", the text "Title: Plan; x" gives from = 7 and to = 11, hence the
  // four characters "Plan".
  if (start.isEmpty() || text.length() <= start.length() + end.length())
    return KivoString();
  const int at = text.find(std::string_view(start));
  if (at < 0)
    return KivoString();
  const int from = at + start.length();
  // The search begins behind the start marker, so an end marker that occurs earlier, or equals the
  // start marker, does not cut the piece short.
  int to = end.isEmpty() ? text.find('\n', from) : text.find(std::string_view(end), from);
  // When the end marker or newline is missing, the piece runs to the end of the whole text.
  if (to < 0)
    to = text.length();
  KivoString piece = text;
  piece.keepCount(from, to - from);
  return piece;
}

// The keyword's value cut out of its base attribute's value, unless reading that failed.
KivoAttributeValue keywordValue(const KivoAttribute &keyword, const KivoAttributeValue &base,
                                const KivoStatus &status) {
  if (status.isError())
    return KivoAttributeValue();
  return KivoAttributeValue(
      keyword, extractKeyword(base.getText(), keyword.getStartMarker(), keyword.getEndMarker()));
}

// Removes at most one character, not a whole run.
void dropTrailing(KivoString &text, char character) {
  if (!text.isEmpty() && text.charAt(text.length() - 1) == character)
    text.deleteAt(text.length() - 1);
}

} // namespace

// Script attributes are evaluated here and return before any conversion. For the others the object
// is first converted for the attribute's class, then the domain is asked, directly or for the base
// attribute of a keyword.
KivoAttributeValue KivoObject::getAttributeValue(const KivoAttribute &attribute,
                                                 KivoStatus &status) const {
  if (undefinedAsked(body, status, "***ERROR, getAttributeValue() called on undefined object***"))
    return KivoAttributeValue();
  status = okStatus();
  if (attribute.isScript()) {
    // Each value reaches the command as one word: data never changes what the command does.
    KivoString arguments;
    // A script attribute must have an argument list, even if empty, because the pointer is
    // dereferenced unchecked.
    const QX_TUnboundedSequence<KivoAttribute> &inputs = *attribute.getArgumentAttributes();
    for (std::uint32_t index = 0; index < inputs.Length(); ++index) {
      // Recursive, so an input may itself be a script or keyword attribute. The first input that
      // fails ends the evaluation before the command runs, and its status is the one the caller
      // gets.
      const KivoAttributeValue input = getAttributeValue(inputs[index], status);
      if (status.isError()) {
        std::cerr << "Error evaluating attribute argument " << inputs[index].getName()
                  << " in script attribute " << attribute.getName();
        return KivoAttributeValue();
      }
      if (index > 0)
        arguments += ' ';
      // Quoting keeps the word count equal to the input count: the values "a b" and "c" arrive as
      // two words, not three.
      arguments += std::string_view(quoteShellArgument(input.getText()));
    }
    KivoString output;
    runScript(attribute.getCommand(), arguments, output, status);
    if (status.isError()) {
      std::cerr << "Error in executing " << attribute.getCommand() << std::endl;
      return KivoAttributeValue();
    }
    // The newline has to go first, as it hides a space before it: "ok \n" becomes "ok ", then
    // "ok". Of two final newlines one remains.
    dropTrailing(output, '\n');
    dropTrailing(output, ' ');
    return KivoAttributeValue(attribute, output);
  }
  KivoObject converted;
  // `local` may point to the body held by `converted`, which is why that object is declared
  // outside the call and lives to the end of the method.
  KivoAbstractObject *const local = localBody(attribute.getClass(), *this, converted, status);
  if (status.isError())
    return KivoAttributeValue();
  if (!attribute.isKeyword())
    return attribute.getClass().getDomain().getAttributeValue(attribute, local, status);
  const KivoAttribute &base = *attribute.getBaseAttribute();
  // The base value is an argument, so it is read before keywordValue's body runs; the status is
  // passed by reference, so that function sees an error set by this read.
  return keywordValue(attribute, base.getClass().getDomain().getAttributeValue(base, local, status),
                      status);
}

// Follows the same path as getAttributeValue but hands the requested graphic on to the domain, and
// has no branch that runs scripts. A keyword is again cut from the text of its base's value.
KivoAttributeValue KivoObject::getGraphicAttributeValue(KivoStatus &status,
                                                        const KivoAttribute &attribute,
                                                        const KivoGraphic &requested) const {
  if (undefinedAsked(body, status,
                     "***ERROR graphic getAttributeValue called with undefined object***"))
    return KivoAttributeValue();
  status = okStatus();
  KivoObject converted;
  KivoAbstractObject *const local = localBody(attribute.getClass(), *this, converted, status);
  if (status.isError())
    return KivoAttributeValue();
  if (!attribute.isKeyword())
    return attribute.getClass().getDomain().getGraphicAttributeValue(status, attribute, requested,
                                                                     local);
  const KivoAttribute &base = *attribute.getBaseAttribute();
  return keywordValue(
      attribute,
      base.getClass().getDomain().getGraphicAttributeValue(status, base, requested, local), status);
}

KivoObject KivoObject::getUnaryRelatedObject(const KivoRelationship &relationship,
                                             KivoStatus &status) const {
  if (undefinedAsked(body, status, "***ERROR - getUnaryRelatedObject called with undefined object"))
    return KivoObject();
  status = okStatus();
  KivoObject converted;
  // The relationship's source class decides the conversion, since its domain is the one asked
  // below.
  KivoAbstractObject *const local =
      localBody(relationship.getSourceClass(), *this, converted, status);
  if (status.isError()) {
    std::cerr << "***Bad status in getUnaryRelatedObject:" << status.getMessage()
              << " - returning null object**" << std::endl;
    return KivoObject();
  }
  if (const KivoExtensionRelationship *extension = relationship.getExtension()) {
    KivoObject result;
    // The extension receives this object itself, not the converted one. The conversion above must
    // still have succeeded, because its error returns earlier.
    extension->getUnaryRelatedObject(status, relationship, *this, result);
    return result;
  }
  return relationship.getSourceClass().getDomain().getUnaryRelatedObject(relationship, local,
                                                                         status);
}

QX_TUnboundedSequence<KivoObject> &
KivoObject::getNaryRelatedObjects(QX_TUnboundedSequence<KivoObject> &result,
                                  const KivoRelationship &relationship, KivoStatus &status,
                                  KivoString &extra1, KivoString &extra2) const {
  // Cleared before the checks, so the early error returns hand back an empty list rather than the
  // caller's old contents.
  result.Clear();
  if (undefinedAsked(body, status, "***ERROR - getNaryRelatedObjects called with undefined object"))
    return result;
  status = okStatus();
  KivoObject converted;
  KivoAbstractObject *const local =
      localBody(relationship.getSourceClass(), *this, converted, status);
  if (status.isError()) {
    std::cerr << "*** Bad status in getNaryRelatedObjects: " << status.getMessage()
              << " - returning empty set**" << std::endl;
    return result;
  }
  if (const KivoExtensionRelationship *extension = relationship.getExtension()) {
    // The two extra strings go to the domain alone; an extension neither reads nor sets them.
    extension->getNaryRelatedObjects(status, relationship, *this, result);
    return result;
  }
  return relationship.getSourceClass().getDomain().getNaryRelatedObjects(
      result, relationship, local, status, extra1, extra2);
}
