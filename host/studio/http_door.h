// The studio's door: an HTTP/1.1 server on 127.0.0.1 that no local stranger can block. One thread
// reads every connection's request head without blocking, each head within a total deadline, and
// answers a refused one at once; only an admitted request reaches a worker, and the page's own
// requests (those admitted as the page's) have workers kept for them alone. Idle kept-alive
// connections are closed, a body has a size bound, connections without the token have a bound of
// their own, well below the connections there are, descriptors are kept for the rest of the
// process, and when every other connection is taken the one that has waited longest without a
// head (or lingers after a refusal), for a grace at least, is closed for the next: a connection
// just made, as the page's are, sends its head within the grace and is never closed for another.
// Every response goes out in one send with no delay (a long one as fast as its client reads,
// each piece within a head's deadline). A handler that fails is answered 500 and logged.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::studio {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;
  std::string path;  // percent-decoded, without the query
  HttpFields params; // the query's, decoded
  HttpFields headers;
  std::string body;

  // The first value of a header (names in any case); empty when absent.
  [[nodiscard]] std::string header(std::string_view name) const;
  [[nodiscard]] std::size_t headerCount(std::string_view name) const;
  [[nodiscard]] bool hasHeader(std::string_view name) const { return headerCount(name) > 0; }
  [[nodiscard]] std::string param(std::string_view name) const;
  [[nodiscard]] bool hasParam(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  HttpFields headers;
  std::string body;
  // Bytes held elsewhere (a document's picture), sent in place of `body` from where they are: a
  // large body costs no copy.
  std::shared_ptr<const std::vector<std::uint8_t>> heldBody;

  void setHeader(std::string name, std::string value);
  void setContent(std::string content, std::string type);
  void setHeldContent(std::shared_ptr<const std::vector<std::uint8_t>> content, std::string type);
  // What is sent: the held bytes, or the body.
  [[nodiscard]] std::string_view bodyBytes() const;
};

// Which workers may serve a request, decided from its head alone.
enum class Admission { Refused, General, Reserved };

struct DoorSettings {
  // From a connection's accepting to its first complete request head.
  std::chrono::milliseconds headDeadline{10'000};
  // From a response to the next complete request head on the same connection.
  std::chrono::milliseconds keepAliveIdle{5'000};
  // How long a connection waits without a whole head before it may be closed for another.
  std::chrono::milliseconds evictionGrace{1'000};
  // The clock of that grace; a test moves one of its own.
  std::function<std::chrono::steady_clock::time_point()> clock = [] {
    return std::chrono::steady_clock::now();
  };
  std::size_t headLimit = 16 * 1024;
  std::size_t bodyLimit = 4 * 1024 * 1024;
  unsigned generalWorkers = 4;
  unsigned reservedWorkers = 6;
  // Connections kept without the token, at most a quarter of those the descriptors allow: a
  // local stranger's flood is refused past these instead of crowding the door's one thread.
  std::size_t strangerConnections = 128;
  // Descriptors no connection takes, kept for the studio's own files (documents, reports, the
  // log): at most half the process's limit.
  std::size_t descriptorsKept = 1024;
  // Sent with every response, the door's own refusals included.
  HttpFields everyResponse;
};

class HttpDoor {
public:
  // On the door's thread, from the head: which workers serve the request; a refused one is
  // answered with what `refusal` holds and its body is never read.
  using Admit = std::function<Admission(const HttpRequest &head, HttpResponse &refusal)>;
  // On a worker: the answer to an admitted request.
  using Serve = std::function<void(const HttpRequest &request, HttpResponse &response)>;

  HttpDoor(DoorSettings settings, Admit admit, Serve serve);
  ~HttpDoor();
  HttpDoor(const HttpDoor &) = delete;
  HttpDoor &operator=(const HttpDoor &) = delete;

  // Listens on a free port of 127.0.0.1; false when none is free.
  [[nodiscard]] bool start();
  // Closes the door and every connection; waits for the workers' requests to end.
  void stop();
  [[nodiscard]] int port() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Percent-decoded text; '+' stands for a space in a query.
[[nodiscard]] std::string decodePercent(std::string_view text, bool plusIsSpace);
// The pairs of a query ("a=1&b=2"), decoded.
[[nodiscard]] HttpFields parseQuery(std::string_view query);

} // namespace host::studio
