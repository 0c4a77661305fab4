// A plain HTTP client on real sockets for the studio's door: requests are written as raw text,
// so that a test can send what no browser would (two Host headers, a head byte by byte).
#pragma once

#include <string>

namespace host::studio::testing {

struct Answer {
  int status = 0; // 0 when the connection closed before an answer
  std::string head;
  std::string body;

  // The value of a header of the answer's head; empty when absent.
  [[nodiscard]] std::string header(const std::string &name) const;
};

// A connected socket to 127.0.0.1:port; closed by its destructor.
class Connection {
public:
  explicit Connection(int port);
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  void send(const std::string &text) const;
  // The next answer on the connection: read until its body is complete or the server closes.
  [[nodiscard]] Answer receive();
  // Whether the server closed the connection (reads until the end, dropping what comes).
  [[nodiscard]] bool closedByServer() const;
  [[nodiscard]] int descriptor() const { return descriptor_; }

private:
  int descriptor_ = -1;
  std::string pending_;
};

// One request on a new connection and its answer.
[[nodiscard]] Answer askOnce(int port, const std::string &request);

// A request with the usual head for the studio at the port.
[[nodiscard]] std::string requestText(int port, const std::string &method, const std::string &target,
                                      const std::string &extraHeaders = {},
                                      const std::string &body = {});

} // namespace host::studio::testing
