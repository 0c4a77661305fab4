// The document being worked on, against whose folder file-name arguments are written relative
// and resolved absolute. Set by the add-in, the generator, the document process and the link
// code before they work on a document.
#pragma once

#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/foundation/kivo_string.h"

void setCurrentDocumentName(const KivoString &fullName);
KivoString getCurrentDocumentName();
// The folder part of the name; empty when the name is.
KivoString getCurrentDocumentFolder();

// The text relative to the current document's folder (flag set) or absolute from it.
KivoString documentRelativePath(const KivoString &text, int relative);
// Every FILENAME value rewritten in place by documentRelativePath.
void adjustFileArgumentValues(QX_TUnboundedSequence<KivoAttributeValue> &arguments, int relative);
// The value's text; a file name made absolute from the current document's folder.
KivoString resolvedValueText(const KivoAttributeValue &value);
