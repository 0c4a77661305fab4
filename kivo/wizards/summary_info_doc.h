// CSummaryInfoDoc: the summary information of a document given by its path. A document open in
// Word answers from Word's built-in properties; a compound document from its summary property
// set; a .docx (or any other file Word reads) from its document properties, read by opening it
// in Word for reading and closing it again. The template chooser reads each template's title
// and keywords through it.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/wizards/property_set.h"
#include "kivo/word/automation/kivo_summary_info.h"

#include <memory>

class CSummaryInfoDoc {
public:
  CSummaryInfoDoc() = default;
  virtual ~CSummaryInfoDoc() = default;
  CSummaryInfoDoc(const CSummaryInfoDoc &) = delete;
  CSummaryInfoDoc &operator=(const CSummaryInfoDoc &) = delete;

  // True when the record was filled; on false it is left as it was.
  bool readSummary(const KivoString &path, KivoSummaryInfo &info);

  // The property set of the compound document read last; null before or after a failure.
  [[nodiscard]] const KivoPropertySet *propertySet() const { return propertySet_.get(); }

private:
  bool readCompoundFile(const KivoString &path, KivoSummaryInfo &info);
  void deleteContents();

  std::unique_ptr<KivoPropertySet> propertySet_;
  std::shared_ptr<host::win32::Storage> storage_;
};
