/*
 * Sends raw request text over a blocking loopback TCP socket and cuts the bytes that come back
 * into answers. Each connection keeps what it has received but not yet handed out, so successive
 * receives on one connection yield successive answers. An answer's end is found from
 * Content-Length alone; without that header the body is taken as empty.
 */
#include "host/studio/http_client.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host::studio::testing {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

} // namespace

std::string Answer::header(const std::string &name) const {
  // The leading line break ties the match to the start of a header line, so a name inside another
  // header's value is not found.
  const std::string wanted = "\r\n" + lower(name) + ":";
  const std::string lowered = lower(head);
  const std::size_t at = lowered.find(wanted);
  if (at == std::string::npos)
    return {};
  std::size_t start = at + wanted.size();
  while (start < head.size() && head[start] == ' ')
    ++start;
  // The last header has no line break after it, since the head is cut before the blank line;
  // substr then clamps the huge count to the end.
  return head.substr(start, head.find("\r\n", start) - start);
}

Connection::Connection(int port) {
  descriptor_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (descriptor_ < 0 ||
      ::connect(descriptor_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot connect to the door");
}

Connection::~Connection() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
}

void Connection::send(const std::string &text) const {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of killing the test
    // process with SIGPIPE.
    const ssize_t count = ::send(descriptor_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return; // the server closed: what it answered is still read
    sent += static_cast<std::size_t>(count);
  }
}

Answer Connection::receive() {
  Answer answer;
  std::string &data = pending_;
  std::size_t headEnd = std::string::npos;
  std::size_t length = 0;
  for (;;) {
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      answer.head = data.substr(0, headEnd);
      // In "HTTP/1.1 200 OK" the three digits start at index 9.
      answer.status = std::stoi(answer.head.substr(9, 3));
      const std::string given = answer.header("Content-Length");
      length = given.empty() ? 0 : std::stoul(given);
    }
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + length) {
      answer.body = data.substr(headEnd + 4, length);
      // Bytes past this answer stay for the next call: with headEnd 100 and length 5, the first
      // 109 go.
      data.erase(0, headEnd + 4 + length);
      return answer;
    }
    char buffer[16384];
    const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0)
      return Answer{};
    data.append(buffer, static_cast<std::size_t>(count));
  }
}

bool Connection::closedByServer() const {
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::recv(descriptor_, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR)
      continue;
    // A reset counts as closed too; other errors give false.
    if (count <= 0)
      return count == 0 || errno == ECONNRESET;
  }
}

Answer askOnce(int port, const std::string &request) {
  Connection connection(port);
  connection.send(request);
  return connection.receive();
}

std::string requestText(int port, const std::string &method, const std::string &target,
                        const std::string &extraHeaders, const std::string &body) {
  std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                     std::to_string(port) + "\r\n" + extraHeaders;
  // A POST with an empty body still states a length of 0.
  if (!body.empty() || method == "POST")
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

} // namespace host::studio::testing
