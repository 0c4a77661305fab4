/*
 * Reads, adds and deletes the active document's custom XML parts through Word's object model.
 * Reading and deleting both walk the collection by its 1-based numbers and compare each part's
 * namespace with the wanted one as BSTR values. Each call fetches the active document's collection
 * afresh, so a change of active document between two calls changes what they work on.
 */
#include "kivo/word/automation/custom_xml_parts.h"

#include "host/word/interfaces/office_custom_xml_parts.h"
#include "kivo/word/automation/automation_support.h"

using namespace kivo_automation;

namespace {

ComPtr<CustomXMLParts> activeParts() {
  return wordGet(activeDocument(), &Document::get_CustomXMLParts);
}

ComPtr<CustomXMLPart> partAt(const ComPtr<CustomXMLParts> &parts, long index) {
  Variant position = longVariant(index);
  return wordGet(parts, &CustomXMLParts::Item, position.get());
}

} // namespace

std::vector<KivoString> customXmlPartsOf(const KivoString &namespaceUri) {
  // Namespaces compare as Word gives them, before any conversion to the process code page.
  const Bstr wanted = toBstr(namespaceUri);
  ComPtr<CustomXMLParts> parts = activeParts();
  std::vector<KivoString> found;
  const LONG count = wordGet(parts, &CustomXMLParts::get_Count);
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<CustomXMLPart> part = partAt(parts, i);
    if (wanted == wordGet(part, &CustomXMLPart::get_NamespaceURI)) {
      found.push_back(fromWord(wordGet(part, &CustomXMLPart::get_XML)));
    }
  }
  return found;
}

bool addCustomXmlPart(const KivoString &xml) {
  try {
    wordGet(activeParts(), &CustomXMLParts::Add, toBstr(xml).get());
  } catch (const ComError &error) {
    // Only this error becomes false; any other one goes on to the caller.
    if (error.Error() == E_INVALIDARG) {
      return false;
    }
    throw;
  }
  return true;
}

void deleteCustomXmlParts(const KivoString &namespaceUri) {
  const Bstr wanted = toBstr(namespaceUri);
  ComPtr<CustomXMLParts> parts = activeParts();
  // From the last, so that a deletion leaves the numbers still to visit as they were.
  for (LONG i = wordGet(parts, &CustomXMLParts::get_Count); i >= 1; --i) {
    ComPtr<CustomXMLPart> part = partAt(parts, i);
    if (wanted == wordGet(part, &CustomXMLPart::get_NamespaceURI)) {
      // With a match at 2 of 3 parts, the deletion turns part 3 into part 2, which has been looked
      // at already; the loop goes on with 1.
      wordCall(part, &CustomXMLPart::Delete);
    }
  }
}
