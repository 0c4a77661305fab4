// The names a run's report is made under: its file name and previous copy's from the template's,
// the suffix and folder the settings give, and the document name picture files are named after.
#include "kivo/generation/generation_steps.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/capi/word_api_document.h"

namespace {

// The index of the name's extension (its last '.', not a leading one); -1 when it has none.
int extensionIndex(const KivoString &name) {
  int dot = -1;
  for (int at = name.find('.'); at >= 0; at = name.find('.', at + 1)) {
    dot = at;
  }
  return dot > 0 ? dot : -1;
}

KivoString namePart(const KivoString &name) {
  const int dot = extensionIndex(name);
  KivoString part = name;
  if (dot >= 0) {
    part.keepCount(0, dot);
  }
  return part;
}

KivoString extensionPart(const KivoString &name) {
  const int dot = extensionIndex(name);
  KivoString extension;
  if (dot >= 0) {
    extension = name;
    extension.deleteFirst(dot);
  }
  return extension;
}

bool endsWith(const KivoString &text, const KivoString &end) {
  return end.length() <= text.length() &&
         text.str().compare(static_cast<std::size_t>(text.length() - end.length()),
                            std::string::npos, end.str()) == 0;
}

} // namespace

KivoReportNames KivoGenerationSteps::planReportNames(const KivoString &caption,
                                                     const KivoString &documentName,
                                                     const KivoString &suffix) {
  KivoReportNames names;
  KivoString name = caption;
  const KivoString upperCaption = toUpper(caption);
  KivoString upperDocument = toUpper(documentName);
  int at = upperDocument.isEmpty() ? -1 : upperCaption.find(upperDocument.str());
  if (at < 0 && !upperDocument.isEmpty()) {
    upperDocument = namePart(upperDocument);
    at = upperDocument.isEmpty() ? -1 : upperCaption.find(upperDocument.str());
  }
  // A caption that says more than the document's name (a second window) is cut to the name.
  if (at >= 0 && upperCaption.length() > upperDocument.length()) {
    name.keepCount(at, upperDocument.length());
  }
  const KivoString part = namePart(name);
  const KivoString extension = extensionPart(name);
  names.reportName = name;
  names.templateName = name;
  names.previousName = name;
  // A name that ends in the suffix, in any letter case, is a report's: PLANRPT.docx as well as
  // PlanRpt.docx.
  const KivoString upperPart = toUpper(part);
  const KivoString upperSuffix = toUpper(suffix);
  if (suffix.isEmpty() ||
      (upperPart.length() > upperSuffix.length() && endsWith(upperPart, upperSuffix))) {
    // Generated in place: the document's previous state is kept beside it and serves as the
    // template.
    names.keptPrevious = 1;
    names.templateName = part;
    names.templateName += "Prev";
    names.templateName += extension;
    names.previousName = names.templateName;
  } else {
    names.reportName = part;
    names.reportName += suffix;
    names.reportName += extension;
  }
  return names;
}

KivoString KivoGenerationSteps::reportSuffix() const {
  if (mode_ == 0) {
    return KivoConfigVariable("GenSuffix").getValue();
  }
  KivoString suffix = KivoConfigVariable("RptSuffix").getValue();
  return suffix.isEmpty() ? KivoString("Rpt") : suffix;
}

KivoString KivoGenerationSteps::reportFolder() const {
  if (mode_ == 2) {
    KivoString folder = KivoConfigVariable("GeneratedRptDir").getValue();
    return folder.isEmpty() ? wordGetDocumentsPath() : folder;
  }
  return directoryOf(getActiveDocumentFullName());
}

KivoString KivoGenerationSteps::pictureDocumentName(const KivoString &documentName) {
  const KivoString suffix = toUpper(KivoConfigVariable("GenSuffix").getValue());
  if (suffix.isEmpty()) {
    return documentName;
  }
  const int at = toUpper(documentName).find(suffix.str());
  if (at < 0) {
    return documentName;
  }
  KivoString name = documentName;
  name.keepCount(0, at);
  name += ".docx";
  return name;
}
