/*
 * Answers from Word's attached template, loaded add-ins, custom properties and window caption
 * whether the active document is one of the system's. The checks build on each other: the
 * companion templates count as system templates, and a report must first pass the template check.
 * Nothing is cached, so each call asks Word again.
 */
#include "kivo/word/services/template_checks.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/windows_addins_facade.h"

namespace {

// Shipped template names are fixed names: compared without regard to case, and only with the
// file-name part of what Word reports (a template attached on another machine comes with its
// folder, in either separator).
bool isAttached(const KivoString &templateName) {
  return toLower(fileNameOf(attachedTemplateName())) == toLower(templateName);
}

bool usesTemplate(const char *templateName) {
  // The add-in list is consulted only when the attached template does not match.
  return isAttached(templateName) || hasWordAddIn(templateName) != 0;
}

bool nameEndsWithSuffix(const KivoString &caption, const KivoString &suffix) {
  int dot = caption.find('.');
  // For "SalesRpt.doc" the name length is 8; with the suffix "Rpt" the 3 characters from 5 are
  // compared. A name shorter than the suffix is refused first, which keeps that start from going
  // negative.
  int nameLength = dot < 0 ? caption.length() : dot;
  if (nameLength < suffix.length()) {
    return false;
  }
  KivoString end = caption;
  end.keepCount(nameLength - suffix.length(), suffix.length());
  return end == suffix;
}

} // namespace

KivoString attachedTemplateName() { return getAttachedTemplateName(); }

bool usesCompanionTemplate() { return usesTemplate("zudera.dot") || usesTemplate("plexdeck.dot"); }

bool usesKivoTemplate() { return usesCompanionTemplate() || usesTemplate("kivo.dot"); }

bool isGeneratedReport() {
  if (!usesKivoTemplate()) {
    return false;
  }
  KivoString property = loadString(kMsgReportPropertyName);
  KivoString reportValue = loadString(kMsgReportPropertyValue);
  // Both strings must be non-empty before the property counts; otherwise the caption decides.
  if (!property.isEmpty() && !reportValue.isEmpty() && getCustomProperty(property) == reportValue) {
    return true;
  }
  KivoString suffix = lookupSetting(loadString(kMsgReportSuffixSetting));
  if (suffix.isEmpty()) {
    suffix = "Rpt";
  }
  return nameEndsWithSuffix(getActiveWindowCaption(), suffix);
}
