// The answer format of the domain-library query protocol, for both sides: the 16-byte header
// ("Success" or "Failure", a blank, the body length in 7 columns, a newline) and QueryResponse,
// the growable text with which a library builds an answer and the system receives one.
//
// This header and its source use nothing but the C++ standard library, so that a domain library
// compiles them into itself (see examples/shop/README.md).
#pragma once

#include <cstddef>

// The entry point every domain library exports as "Query" (C linkage). The library writes the
// header and a zero byte into the caller's 20-byte buffer and points data at the body, which
// stays valid at least until the library's next request.
using KivoQueryEntry = void (*)(const char *request, char *header, const char **data, int *length);

inline constexpr int kResponseHeaderSize = 16;
// The caller's buffer: the header, its zero byte and room to spare.
inline constexpr int kResponseHeaderBuffer = 20;
// The most a 7-digit length field can announce.
inline constexpr int kMaxResponseBody = 9999999;

extern const char *const protocolVersion;

// Writes the header and a terminating zero (17 bytes) into the buffer. A length outside 0 to
// 9,999,999 is written as 0, which every reader refuses, rather than overflowing the field.
void writeResponseHeader(int failure, int length, char *buffer);
// Reads at most the header's 16 bytes of the buffer, whether or not a zero byte follows them.
// False when the length field is not a number in 1 to 9,999,999: a negative, missing,
// unparseable, zero or oversized length makes an incorrect header.
bool readResponseHeader(int &failure, int &length, const char *buffer);

class QueryResponse {
public:
  QueryResponse() = default;
  QueryResponse(const QueryResponse &other);
  QueryResponse &operator=(const QueryResponse &other);
  virtual ~QueryResponse();

  // Same flag, length and text.
  bool operator==(const QueryResponse &other) const;
  bool operator!=(const QueryResponse &other) const { return !(*this == other); }

  int isFailure() const { return failure; }
  void setFailure(int flag) { failure = flag; }
  // Zero-terminated; the empty text before anything was stored.
  const char *getText() const { return text ? text : ""; }
  int getLength() const { return length; }
  int getCapacity() const { return capacity; }
  // Empties the answer for the next request; the buffer stays.
  void clear();

  // Room for size bytes (128 more are taken); with keep the text stays, else it is emptied.
  void reserve(int size, int keep);
  // A null text appends nothing.
  void append(const char *text);
  // Appends the bytes as they are, zero bytes included.
  void appendBytes(const char *bytes, int count);
  // The first error turns a success answer into a failure and drops what it held. Each text
  // becomes one line: a newline is added when it lacks one.
  void appendError(const char *text);
  // One line of a success answer; ignored once the answer is a failure.
  void appendResult(const char *text);
  // Room for size bytes; with raise a shorter text is lengthened to size with zero bytes.
  void setLength(int size, int raise);

  // Ends the body with a newline when it lacks one and writes header and body to standard
  // output, unbuffered.
  void write();
  // The library's answer through the arguments of its Query entry: ends the body with a
  // newline when it lacks one, writes the header into the caller's buffer and points data at
  // the text. The response must outlive the call.
  void hand(char *header, const char **data, int *bodyLength);

private:
  void endLine();

  int failure = 0;
  char *text = nullptr;
  int capacity = 0;
  int length = 0;
};
