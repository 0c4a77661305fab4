/*
 * Formats and parses the fixed-width header and keeps an answer's body in one malloc'ed buffer
 * that grows on demand. Text reaches the buffer through appendBytes, which calls reserve first and
 * puts a zero byte after the last character, so the capacity has to cover the length plus one. A
 * library collects lines with appendResult or appendError and finishes with write or hand, which
 * close the last line before they format the header, because the added newline counts in the
 * announced length. The receiving side parses the header and fills a response with appendBytes and
 * setLength.
 */
#include "kivo/domains/query_response.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

const char *const protocolVersion = "1.0";

namespace {

constexpr int kStatusWordSize = 7;
constexpr int kLengthOffset = 8;
constexpr int kReserveSlack = 128;

bool endsWithNewline(const char *text, int length) {
  return length > 0 && text[length - 1] == '\n';
}

void writeAll(int descriptor, const char *bytes, std::size_t count) {
  while (count > 0) {
    // write may take fewer bytes than asked, so the loop goes on with the remainder; an error or a
    // zero count ends it without a report.
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written <= 0)
      return;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

} // namespace

void writeResponseHeader(int failure, int length, char *buffer) {
  if (length < 0 || length > kMaxResponseBody)
    length = 0;
  std::snprintf(buffer, kResponseHeaderSize + 1, "%s %7d\n", failure ? "Failure" : "Success",
                length);
}

bool readResponseHeader(int &failure, int &length, const char *buffer) {
  // Whatever is not "Success" counts as a failure, so an unknown word with a valid length still
  // parses.
  failure = std::memcmp(buffer, "Success", kStatusWordSize) != 0;
  length = 0;
  int at = kLengthOffset;
  while (at < kResponseHeaderBuffer && buffer[at] == ' ')
    ++at;
  bool digits = false;
  long value = 0;
  while (at < kResponseHeaderBuffer && buffer[at] >= '0' && buffer[at] <= '9') {
    digits = true;
    value = value * 10 + (buffer[at] - '0');
    // Checked after each digit, so value stays below 100,000,000 and cannot overflow.
    if (value > kMaxResponseBody)
      return false;
    ++at;
  }
  if (!digits || value == 0)
    return false;
  length = static_cast<int>(value);
  return true;
}

QueryResponse::QueryResponse(const QueryResponse &other) : failure(other.failure) {
  appendBytes(other.text, other.length);
}

QueryResponse &QueryResponse::operator=(const QueryResponse &other) {
  if (this != &other) {
    clear();
    failure = other.failure;
    appendBytes(other.text, other.length);
  }
  return *this;
}

QueryResponse::~QueryResponse() { std::free(text); }

bool QueryResponse::operator==(const QueryResponse &other) const {
  return failure == other.failure && length == other.length &&
         (length == 0 || std::memcmp(text, other.text, static_cast<std::size_t>(length)) == 0);
}

void QueryResponse::clear() {
  failure = 0;
  length = 0;
  if (text)
    text[0] = '\0';
}

void QueryResponse::reserve(int size, int keep) {
  if (capacity >= size)
    return;
  const int newCapacity = size + kReserveSlack;
  char *grown = static_cast<char *>(std::malloc(static_cast<std::size_t>(newCapacity)));
  if (!grown)
    std::abort();
  if (keep && length > 0)
    std::memcpy(grown, text, static_cast<std::size_t>(length));
  else
    length = 0;
  grown[length] = '\0';
  // Freed after the copy above; pointers taken earlier from getText or hand are dead from here.
  std::free(text);
  text = grown;
  capacity = newCapacity;
}

void QueryResponse::append(const char *added) {
  if (added)
    appendBytes(added, static_cast<int>(std::strlen(added)));
}

void QueryResponse::appendBytes(const char *bytes, int count) {
  if (!bytes || count <= 0) {
    // Even an empty append allocates, so text is a zero-terminated string from here on.
    reserve(length + 1, 1);
    return;
  }
  reserve(length + count + 1, 1);
  std::memcpy(text + length, bytes, static_cast<std::size_t>(count));
  length += count;
  text[length] = '\0';
}

void QueryResponse::appendError(const char *line) {
  if (!failure) {
    failure = 1;
    length = 0;
    if (text)
      text[0] = '\0';
  }
  append(line);
  // An empty line needs its own newline: the previous line's newline would otherwise pass for its
  // end and the blank line would be lost.
  if (!line || !*line || !endsWithNewline(text, length))
    append("\n");
}

void QueryResponse::appendResult(const char *line) {
  if (failure)
    return;
  append(line);
  if (!line || !*line || !endsWithNewline(text, length))
    append("\n");
}

void QueryResponse::setLength(int size, int raise) {
  reserve(size + 1, 1);
  if (raise && size > length) {
    std::memset(text + length, 0, static_cast<std::size_t>(size - length));
    length = size;
    text[length] = '\0';
  }
}

void QueryResponse::endLine() {
  if (!endsWithNewline(text, length))
    append("\n");
}

void QueryResponse::write() {
  static char header[kResponseHeaderBuffer];
  endLine();
  writeResponseHeader(failure, length, header);
  writeAll(STDOUT_FILENO, header, kResponseHeaderSize);
  writeAll(STDOUT_FILENO, text, static_cast<std::size_t>(length));
}

void QueryResponse::hand(char *header, const char **data, int *bodyLength) {
  endLine();
  writeResponseHeader(failure, length, header);
  *data = text;
  *bodyLength = length;
}
