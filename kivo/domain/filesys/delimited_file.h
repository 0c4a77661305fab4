// KivoDelimitedFile: reads a delimited text file forward, one record at a time, after the
// optional "#" header lines that set its delimiters and key fields. File-system objects walk
// its records; file-record objects search it by key.
#pragma once

#include "kivo/domain/filesys/delimited_header.h"
#include "kivo/domain/filesys/delimited_record.h"
#include "kivo/domain/filesys/text_input.h"

#include <optional>
#include <string_view>

class KivoDelimitedFile {
public:
  KivoDelimitedFile() = default;
  // A file that cannot be opened leaves the reader closed.
  explicit KivoDelimitedFile(const KivoString &fileName);
  KivoDelimitedFile(const KivoDelimitedFile &) = delete;
  KivoDelimitedFile &operator=(const KivoDelimitedFile &) = delete;
  virtual ~KivoDelimitedFile();

  // Reads the header and makes the first record current. True also for a file without
  // records; false when the file cannot be opened or read.
  bool open(const KivoString &fileName);
  void close();
  bool isOpen() const { return input_.isOpen(); }
  // True when the file is not open or no record is current.
  bool atEnd() const { return !isOpen() || !current_; }
  // Only meaningful while a record is current.
  const KivoDelimitedRecord &currentRecord() const;
  // Hands the current record over, leaving an empty one current until the next read.
  KivoDelimitedRecord takeRecord();
  // Makes the next record current; false at the end or after a read failure.
  bool readRecord();
  // Opens the file again at its first record; false when it was not open.
  bool rewind();
  // From the current record on, reads forward to the first record whose key equals the key
  // byte for byte.
  bool findRecord(const KivoString &key);
  // The byte offset in the file where the current record starts; -1 when none is current.
  long currentOffset() const { return current_ ? currentOffset_ : -1; }
  // Makes the record that starts at the offset (one currentOffset answered) current; false when
  // the file is not open or no record starts there.
  bool seekRecord(long offset);
  // Opens the file at the record that starts at the offset, with the layout its header set when
  // it was read before, without reading the header again.
  bool openAt(const KivoString &fileName, const KivoDelimitedLayout &layout, long offset);
  const KivoDelimitedLayout &layout() const { return layout_; }
  // Why the last read closed the file, naming it; empty when none failed since it was opened.
  const KivoString &problem() const { return problem_; }
  // The line (counted from 1) on which the byte at the offset stands, counted from the file's
  // start: for warnings only.
  long lineAt(long offset) const;

private:
  // Reads the next raw record into the look-ahead. A failed read leaves it empty and is kept:
  // the record before it is still delivered, and reading past it fails.
  void readAhead();
  // A look-ahead record whose quoted field holds record delimiters takes the lines up to the
  // field's closing quote; when none closes it, the record is the one line after a warning.
  void takeQuotedLineEnds();
  void warnUnclosedQuote(long recordStart, std::string_view beforeQuote);
  // A look-ahead record that is no UTF-8 text (Latin-1 letters, say) shows replacement
  // characters in the report: the run warns once per file, naming its first such line.
  void checkUtf8();
  // A file whose header names no field delimiter is split at blanks: when its first record
  // holds commas, semicolons or tabs instead, the run warns once, naming the header line to add.
  // So it does when the first record holds none of the delimiter the header names and another of
  // those: a file declared comma-separated but split by semicolons. A first record that is a
  // header line but for a blank after its "#" is told as such.
  void checkFieldDelimiter();
  // Closes the file after the read that started at the offset failed.
  void failRead(KivoTextInput::Read read, long offset);

  KivoTextInput input_;
  KivoString fileName_;
  KivoDelimitedLayout layout_;
  std::optional<KivoDelimitedRecord> current_;
  // The raw record after the current one; absent once the file is used up.
  std::optional<KivoString> ahead_;
  std::optional<KivoTextInput::Read> failedAhead_;
  long currentOffset_ = -1;
  long aheadOffset_ = -1;
  KivoString problem_;
  bool checkUtf8_ = false;
};

// The longest header line or record read: a longer one ends the reading with a message, instead
// of growing without bound (a file of one line can be any size).
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
