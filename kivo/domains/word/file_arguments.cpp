#include "kivo/domains/word/file_arguments.h"

#include "kivo/domain/current_document.h"
#include "kivo/domain/kivo_attribute.h"

KivoAttributeValue adjustedFileArgument(const KivoAttributeValue &argument, int relative) {
  const KivoString text = argument.getText();
  KivoString adjusted;
  if (relative != 0) {
    adjusted = text == getCurrentDocumentName() ? KivoString("*") : documentRelativePath(text, 1);
  } else {
    adjusted = text == "*" ? getCurrentDocumentName() : documentRelativePath(text, 0);
  }
  const KivoAttribute attribute = argument.getAttribute();
  return KivoAttributeValue(attribute, KivoValue(adjusted, attribute.getType() == FILENAME));
}
