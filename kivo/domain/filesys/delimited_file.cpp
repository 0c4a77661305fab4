/*
 * Reads a delimited file one record ahead of the caller. open takes the header lines into the
 * layout, returns to the first data byte and fills the look-ahead; readRecord then splits that raw
 * text, makes it current and reads the next one. A failed look-ahead read is kept and surfaces
 * only after the record before it was delivered. Offsets count bytes from the file's start, and
 * fileName_ and layout_ outlive close, which rewind and the error messages depend on.
 */
#include "kivo/domain/filesys/delimited_file.h"

#include "kivo/domain/filesys/delimited_fields.h"
#include "kivo/domain/filesys/delimited_warnings.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/held_file_stamps.h"

#include "host/win32/code_page.h"
#include "host/win32/utf8_text.h"

#include <algorithm>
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
  checkUtf8_ = host::win32::GetACP() == host::win32::CP_UTF8;
  if (!input_.open(fileName))
    return false;
  long dataStart = input_.skipByteOrderMark() ? input_.position() : 0;
  KivoString line;
  for (;;) {
    const long lineStart = input_.position();
    // Header lines end at '\n' whatever record delimiter they set. Without a byte order mark, a
    // first line "#FIELD_DELIMITER ," with its line end moves dataStart from 0 to 19; the first
    // other line is read but leaves dataStart before it.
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
  if (ahead_)
    checkFieldDelimiter();
  // A file without records makes readRecord false but stays open, while a failed read has closed
  // it; isOpen tells the two apart.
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
  // current_ stays set after the move, so atEnd and currentOffset still answer as if the record
  // were there.
  return current_ ? std::move(*current_) : KivoDelimitedRecord();
}

bool KivoDelimitedFile::readRecord() {
  if (!ahead_) {
    current_.reset();
    if (failedAhead_)
      failRead(*failedAhead_, aheadOffset_);
    return false;
  }
  // The spans are offsets into the raw text, so they are taken before it is moved into the record.
  const std::vector<KivoFieldSpan> fields = splitFields(*ahead_, layout_);
  current_.emplace(std::move(*ahead_), layout_.fieldDelimiter, fields,
                   layout_.keyFields ? &*layout_.keyFields : nullptr);
  if (layout_.keyFields && current_->hasInvalidKey())
    warnKeyFieldBeyondRecord(fileName_, *layout_.keyFields, current_->getFieldCount());
  currentOffset_ = aheadOffset_;
  // Moving the text out leaves the optional engaged; without the reset it would count as one more
  // record at the end of the file.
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
    takeQuotedLineEnds();
    if (ahead_ && checkUtf8_)
      checkUtf8();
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

void KivoDelimitedFile::takeQuotedLineEnds() {
  // Most records hold no quote at all: they need no second walk.
  if (layout_.quoteCharacter == layout_.recordDelimiter ||
      ahead_->str().find(layout_.quoteCharacter) == std::string::npos)
    return;
  const int opening = unclosedQuoteAt(*ahead_, layout_);
  if (opening < 0)
    return;
  const long firstEnd = input_.position();
  KivoString record = *ahead_;
  for (;;) {
    KivoString piece;
    // The extra byte is the record delimiter put back between pieces: 1000 bytes so far leave
    // 1048576 - 1001 = 1047575. The min keeps the unsigned subtraction from wrapping.
    const std::size_t room =
        kMaxRecordBytes - std::min<std::size_t>(record.str().size() + 1, kMaxRecordBytes);
    if (input_.atEnd() ||
        input_.readUpTo(layout_.recordDelimiter, piece, room) != KivoTextInput::Read::Piece)
      break;
    KivoString continued(layout_.recordDelimiter);
    continued += piece;
    record += continued;
    // Only the new piece is walked, starting inside the quote, so a long field is not rescanned.
    // With '"' as the quote and line ends between records, "a followed by the line b",c closes
    // here and gives one record; another quote left open in the piece keeps the loop going.
    if (unclosedQuoteAt(continued, layout_, true) < 0) {
      ahead_ = std::move(record);
      return;
    }
  }
  // Never closed: the record ends at its first delimiter after all, and the rest is read again.
  warnUnclosedQuote(aheadOffset_, ahead_->str().substr(0, static_cast<std::size_t>(opening)));
  if (!input_.seek(firstEnd)) {
    ahead_.reset();
    failedAhead_ = KivoTextInput::Read::Failure;
  }
}

void KivoDelimitedFile::warnUnclosedQuote(long recordStart, std::string_view beforeQuote) {
  const long line = lineAt(recordStart) +
                    static_cast<long>(std::count(beforeQuote.begin(), beforeQuote.end(), '\n'));
  std::cerr << "*** Warning: the quote opened on line " << line << " of " << fileName_.str()
            << " is never closed; its record ends at the record delimiter" << std::endl;
}

void KivoDelimitedFile::checkUtf8() {
  const std::string &record = ahead_->str();
  const std::size_t bad = host::win32::invalidUtf8Offset(record);
  if (bad == std::string::npos)
    return;
  // One warning says what to do for the whole file.
  checkUtf8_ = false;
  // open turns the check on again, so after a rewind it is this notice that keeps the warning from
  // repeating.
  if (!isFirstNoticeOfRun("not UTF-8: " + fileName_.str()))
    return;
  const long line = lineAt(aheadOffset_) +
                    static_cast<long>(std::count(record.begin(), record.begin() + bad, '\n'));
  std::cerr << "*** Warning: "
            << loadString(kMsgFileNotUtf8, fileName_, KivoString(std::to_string(line))).str()
            << std::endl;
}

void KivoDelimitedFile::checkFieldDelimiter() {
  const std::string &record = ahead_->str();
  if (const std::optional<std::string> meant = headerLineMeant(*ahead_)) {
    if (isFirstFieldNoticeOf(fileName_)) {
      KivoString told = loadString(kMsgHeaderLineWithBlank, fileName_, *ahead_);
      told += ' ';
      told += loadString(kMsgHeaderLineWithBlankFix, KivoString(*meant));
      std::cerr << "*** Warning: " << told.str() << std::endl;
    }
    return;
  }
  // A header line that names nothing usable leaves the file split at blanks, as one without it.
  const char declared = layout_.fieldDelimiter;
  const bool named = layout_.fieldDelimiterNamed && declared != ' ';
  if (layout_.fieldDelimiterNamed && (!named || record.find(declared) != std::string::npos))
    return;
  char likeliest = 0;
  std::ptrdiff_t most = 0;
  // Only a larger count replaces the leader, so a tie goes to the earlier candidate: "a;b;c" gives
  // the semicolon with 2, "a,b;c" the comma with 1.
  for (const char candidate : {',', ';', '\t'}) {
    const std::ptrdiff_t count = std::count(record.begin(), record.end(), candidate);
    if (count > most) {
      most = count;
      likeliest = candidate;
    }
  }
  // The order matters: when no candidate was found, the file's one notice is not asked for and so
  // not used up.
  if (likeliest == 0 || !isFirstFieldNoticeOf(fileName_))
    return;
  KivoString told;
  if (named) {
    told = loadString(kMsgFieldDelimiterNotInRecord, fileName_, writtenDelimiter(declared));
    told += ' ';
    told += loadString(kMsgFieldDelimiterSeemsOther, writtenDelimiter(likeliest));
  } else if (layout_.fieldDelimiterLineWithoutValue) {
    told = loadString(kMsgFieldDelimiterLineWithoutValue, fileName_,
                      KivoString(*layout_.fieldDelimiterLineWithoutValue));
    told += ' ';
    told += loadString(kMsgFieldDelimiterLineWithoutValueFix, writtenDelimiter(likeliest));
  } else {
    told = loadString(kMsgNoFieldDelimiterLine, fileName_, writtenDelimiter(likeliest));
  }
  std::cerr << "*** Warning: " << told.str() << std::endl;
}

// Counted in the file from its start: needed only for a warning.
long KivoDelimitedFile::lineAt(long offset) const {
  // A separate reader leaves the position of input_ alone, so a warning can be made in the middle
  // of reading.
  KivoTextInput counter;
  if (!counter.open(fileName_))
    return 0;
  long line = 1;
  KivoString piece;
  for (;;) {
    // Pieces of a long line count no line end until the one that ends it.
    const KivoTextInput::Read read = counter.readUpTo('\n', piece, kMaxRecordBytes);
    // With lines of 10 bytes and offset 20, the reads end at 10, 20 and 30; only 30 lies past the
    // offset, so the answer is 3.
    if (read == KivoTextInput::Read::End || read == KivoTextInput::Read::Failure ||
        counter.position() > offset)
      return line;
    if (read == KivoTextInput::Read::Piece && !counter.atEnd())
      ++line;
  }
}

void KivoDelimitedFile::failRead(KivoTextInput::Read read, long offset) {
  const std::string problem = read == KivoTextInput::Read::TooLong
                                  ? "the record at byte " + std::to_string(offset) + " of " +
                                        fileName_.str() + " is longer than " +
                                        std::to_string(kMaxRecordBytes) +
                                        " bytes; it and the records after it are not read"
                                  : "the file " + fileName_.str() + " could not be read";
  // close clears problem_, so the message has to be stored after it.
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
  // The search includes the current record, so after a hit the caller must call readRecord before
  // looking for another record with the same key. A failed read closes the file, which ends the
  // loop through atEnd.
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
  // A failure kept from the old position would otherwise make readRecord close the file when no
  // record starts at the new one.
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
  // The layout must be in place before seekRecord, whose read stops at its record delimiter. close
  // has emptied the look-ahead, so an old aheadOffset_ cannot trigger the shortcut there.
  layout_ = layout;
  checkUtf8_ = host::win32::GetACP() == host::win32::CP_UTF8;
  return input_.open(fileName) && seekRecord(offset);
}
