/*
 * Holds one current document for the whole process and turns file names into paths relative to its
 * folder or absolute from it. The name has to be set first, since each conversion reads the stored
 * folder.
 */
#include "kivo/domain/current_document.h"

#include "kivo/foundation/platform/path_names.h"

namespace {

struct CurrentDocument {
  KivoString name;
  KivoString folder;
};

CurrentDocument &current() {
  static CurrentDocument document;
  return document;
}

} // namespace

void setCurrentDocumentName(const KivoString &fullName) {
  current().name = fullName;
  // An empty name clears the folder as well, so no folder of an earlier document lingers.
  current().folder = fullName.isEmpty() ? KivoString() : directoryOf(fullName);
}

KivoString getCurrentDocumentName() { return current().name; }

KivoString getCurrentDocumentFolder() { return current().folder; }

KivoString documentRelativePath(const KivoString &text, int relative) {
  return relative ? relativePath(current().folder, text) : absolutePath(current().folder, text);
}

void adjustFileArgumentValues(QX_TUnboundedSequence<KivoAttributeValue> &arguments, int relative) {
  for (std::uint32_t index = 0; index < arguments.Length(); ++index) {
    const KivoAttribute attribute = arguments[index].getAttribute();
    if (attribute.getType() != FILENAME)
      continue;
    const KivoValue adjusted(documentRelativePath(arguments[index].getText(), relative), true);
    // Only the value changes: the new entry keeps its attribute and its place in the list.
    arguments.Replace(index, KivoAttributeValue(attribute, adjusted));
  }
}

KivoString resolvedValueText(const KivoAttributeValue &value) {
  if (!value.getAttribute().isFileName())
    return value.getText();
  return absolutePath(current().folder, value.getText());
}
