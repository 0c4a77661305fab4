#include "kivo/domain/filesys/delimited_record.h"

#include <algorithm>
#include <iostream>

namespace {

void warnIndexOutOfRange() { std::cerr << "*** Warning: " << kFieldIndexOutOfRange << std::endl; }

} // namespace

KivoDelimitedRecord::KivoDelimitedRecord(const KivoString &text, char fieldDelimiter,
                                         std::vector<KivoFieldSpan> fields,
                                         const std::vector<int> *keyList)
    : text_(text), fields_(std::move(fields)) {
  if (!keyList) {
    key_ = getField(0);
    return;
  }
  // A record with fewer fields than the list names uses as many key fields as it has.
  const int usable = std::min(getFieldCount(), static_cast<int>(keyList->size()));
  for (int i = 0; i < usable; ++i) {
    const int field = (*keyList)[i];
    if (field >= getFieldCount()) {
      warnIndexOutOfRange();
      key_ = kInvalidUniqueKey;
      return;
    }
    if (i > 0)
      key_ += fieldDelimiter;
    key_ += getField(field);
  }
}

KivoDelimitedRecord::~KivoDelimitedRecord() = default;

KivoString KivoDelimitedRecord::getField(int index) const {
  if (index < 0 || index >= getFieldCount()) {
    warnIndexOutOfRange();
    return kFieldIndexOutOfRange;
  }
  const KivoFieldSpan &span = fields_[static_cast<std::size_t>(index)];
  int end = span.end;
  while (end >= span.start && text_.charAt(end) == ' ')
    --end;
  if (end < span.start)
    return KivoString();
  return KivoString(std::string_view(text_).substr(static_cast<std::size_t>(span.start),
                                                   static_cast<std::size_t>(end - span.start + 1)));
}
