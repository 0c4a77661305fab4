#include "kivo/domain/filesys/delimited_file.h"

#include "kivo/domain/filesys/delimited_fields.h"

#include <iostream>
#include <string>
#include <utility>

KivoDelimitedFile::KivoDelimitedFile(const KivoString &fileName) { open(fileName); }

KivoDelimitedFile::~KivoDelimitedFile() = default;

bool KivoDelimitedFile::open(const KivoString &fileName) {
  close();
  fileName_ = fileName;
  // Each file says its own delimiters; nothing carries over from a file read before.
  layout_ = KivoDelimitedLayout();
  if (!input_.open(fileName))
    return false;
  long dataStart = 0;
  KivoString line;
  for (;;) {
    const long lineStart = input_.position();
    const KivoTextInput::Read read = input_.readUpTo('\n', line, kMaxRecordBytes);
    if (read == KivoTextInput::Read::Failure || read == KivoTextInput::Read::TooLong) {
      failRead(read, lineStart);
      return false;
    }
    if (read == KivoTextInput::Read::End || !applyHeaderLine(line, layout_))
      break;
    dataStart = input_.position();
  }
  // The data starts on the first line that is no header line, and is read from there up to the
  // record delimiter the header set.
  if (!input_.seek(dataStart)) {
    failRead(KivoTextInput::Read::Failure, dataStart);
    return false;
  }
  readAhead();
  return readRecord() || isOpen();
}

void KivoDelimitedFile::close() {
  input_.close();
  problem_.clear();
  current_.reset();
  ahead_.reset();
  failedAhead_.reset();
}

const KivoDelimitedRecord &KivoDelimitedFile::currentRecord() const {
  static const KivoDelimitedRecord none;
  return current_ ? *current_ : none;
}

KivoDelimitedRecord KivoDelimitedFile::takeRecord() {
  return current_ ? std::move(*current_) : KivoDelimitedRecord();
}

bool KivoDelimitedFile::readRecord() {
  if (!ahead_) {
    current_.reset();
    if (failedAhead_)
      failRead(*failedAhead_, aheadOffset_);
    return false;
  }
  current_.emplace(*ahead_, layout_.fieldDelimiter, splitFields(*ahead_, layout_),
                   layout_.keyFields ? &*layout_.keyFields : nullptr);
  currentOffset_ = aheadOffset_;
  ahead_.reset();
  if (!input_.atEnd())
    readAhead();
  return true;
}

void KivoDelimitedFile::readAhead() {
  aheadOffset_ = input_.position();
  KivoString raw;
  const KivoTextInput::Read read = input_.readUpTo(layout_.recordDelimiter, raw, kMaxRecordBytes);
  switch (read) {
  case KivoTextInput::Read::Piece:
    ahead_ = std::move(raw);
    break;
  case KivoTextInput::Read::End:
    ahead_.reset();
    break;
  case KivoTextInput::Read::Failure:
  case KivoTextInput::Read::TooLong:
    ahead_.reset();
    failedAhead_ = read;
    break;
  }
}

void KivoDelimitedFile::failRead(KivoTextInput::Read read, long offset) {
  const std::string problem = read == KivoTextInput::Read::TooLong
                                  ? "the record at byte " + std::to_string(offset) + " of " +
                                        fileName_.str() + " is longer than " +
                                        std::to_string(kMaxRecordBytes) +
                                        " bytes; it and the records after it are not read"
                                  : "the file " + fileName_.str() + " could not be read";
  close();
  problem_ = KivoString(problem);
  if (read == KivoTextInput::Read::TooLong)
    std::cerr << "*** Error: " << problem << std::endl;
  else
    std::cerr << "*** Error: line/record longer than bufferSize or ifstream failed" << std::endl;
}

bool KivoDelimitedFile::rewind() {
  if (!isOpen())
    return false;
  return open(KivoString(fileName_));
}

bool KivoDelimitedFile::findRecord(const KivoString &key) {
  while (!atEnd()) {
    if (current_->getKey() == key)
      return true;
    readRecord();
  }
  return false;
}

bool KivoDelimitedFile::seekRecord(long offset) {
  if (!isOpen() || offset < 0)
    return false;
  // The record after the current one is read already: records asked in file order need no seek.
  if (ahead_ && offset == aheadOffset_)
    return readRecord();
  current_.reset();
  ahead_.reset();
  failedAhead_.reset();
  if (!input_.seek(offset)) {
    failRead(KivoTextInput::Read::Failure, offset);
    return false;
  }
  readAhead();
  return readRecord();
}

bool KivoDelimitedFile::openAt(const KivoString &fileName, const KivoDelimitedLayout &layout,
                               long offset) {
  close();
  fileName_ = fileName;
  layout_ = layout;
  return input_.open(fileName) && seekRecord(offset);
}
