// Hostile.so: a domain library that breaks the protocol on request, for the tests of the system's
// side. The request's first word chooses the fault; a script file named by KIVO_HOSTILE_SCRIPT
// gives fixed answers ("word<TAB>Success|Failure<TAB>body", "\n" written as the two characters
// backslash and n); any other request is answered with itself. A file named by KIVO_HOSTILE_LOG
// gets each request as a line, so that a test can count what the library was asked.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string body;
char header16[32];

void setHeader(char *header, const char *text) { std::memcpy(header, text, std::strlen(text) + 1); }

void answer(char *header, const char **data, int *length, const char *status,
            const std::string &text) {
  body = text;
  std::snprintf(header16, sizeof header16, "%s %7d\n", status, static_cast<int>(body.size()));
  setHeader(header, header16);
  *data = body.data();
  *length = static_cast<int>(body.size());
}

std::string decodeLineEnds(const std::string &text) {
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'n') {
      decoded += '\n';
      ++at;
    } else {
      decoded += text[at];
    }
  }
  return decoded;
}

// The scripted answer for the request's first word, if the script has one.
bool scripted(const std::string &word, char *header, const char **data, int *length) {
  const char *script = std::getenv("KIVO_HOSTILE_SCRIPT");
  if (!script)
    return false;
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    if (first == std::string::npos || second == std::string::npos || line.substr(0, first) != word)
      continue;
    answer(header, data, length, line.substr(first + 1, second - first - 1).c_str(),
           decodeLineEnds(line.substr(second + 1)));
    return true;
  }
  return false;
}

void logRequest(const std::string &line) {
  if (const char *log = std::getenv("KIVO_HOSTILE_LOG"))
    std::ofstream(log, std::ios::app) << line.substr(0, line.find('\n')) << "\n";
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Query(const char *request, char *header,
                                                             const char **data, int *length) {
  const std::string line(request);
  logRequest(line);
  const std::string word = line.substr(0, line.find_first_of(" \n"));
  if (scripted(word, header, data, length))
    return;
  if (word == "lie-long") { // announces more than it delivers
    body = "abcde";
    setHeader(header, "Success      100\n");
    *data = body.data();
    *length = 5;
  } else if (word == "lie-short") { // delivers more than it announces
    body = "abcdefgh\n";
    setHeader(header, "Success       3\n");
    *data = body.data();
    *length = static_cast<int>(body.size());
  } else if (word == "no-body") {
    setHeader(header, "Success      10\n");
    *data = nullptr;
    *length = 10;
  } else if (word == "negative-length") {
    body = "x\n";
    setHeader(header, "Success      -5\n");
    *data = body.data();
    *length = 2;
  } else if (word == "junk-length") {
    body = "x\n";
    setHeader(header, "Success     abc\n");
    *data = body.data();
    *length = 2;
  } else if (word == "oversized-length") {
    body = "x\n";
    setHeader(header, "Success 12345678");
    *data = body.data();
    *length = 2;
  } else if (word == "zero-length") {
    body = "x\n";
    setHeader(header, "Success       0\n");
    *data = body.data();
    *length = 2;
  } else if (word == "no-terminator") { // fills the whole 20-byte buffer, no zero byte
    body = "x\n";
    std::memset(header, 'S', 20);
    *data = body.data();
    *length = 2;
  } else if (word == "negative-delivery") {
    body = "x\n";
    setHeader(header, "Success       2\n");
    *data = body.data();
    *length = -7;
  } else if (word == "zero-inside") {
    body = std::string("ab\0cd\n", 6);
    setHeader(header, "Success       6\n");
    *data = body.data();
    *length = 6;
  } else if (word == "odd-status") {
    answer(header, data, length, "Perhaps", "not sure\n");
  } else if (word == "failure") {
    answer(header, data, length, "Failure", "first problem\nsecond problem\n");
  } else if (word == "ten-megabytes") { // more than a header can announce
    body.assign(10 * 1024 * 1024, 'm');
    setHeader(header, "Success 9999999\n");
    *data = body.data();
    *length = static_cast<int>(body.size());
  } else if (word == "announce-maximum") { // the most a header announces, one byte delivered
    body = "y";
    setHeader(header, "Success 9999999\n");
    *data = body.data();
    *length = 1;
  } else {
    answer(header, data, length, "Success", line);
  }
}
