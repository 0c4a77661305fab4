#include "host/studio/http_door.h"

#include "host/studio/worker_pool.h"
#include "host/win32/hex_digit.h"
#include "host/win32/shown_name.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iostream>
#include <list>
#include <optional>
#include <thread>
#include <utility>

#include <sys/resource.h>

namespace host::studio {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string textOf(beast::string_view text) { return std::string(text.data(), text.size()); }

// Each connection, idle ones and ones still sending their head included, holds a descriptor:
// the door takes as many as the system lets it. Answers the process's limit.
std::size_t raiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    (void)setrlimit(RLIMIT_NOFILE, &limit);
    (void)getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur == RLIM_INFINITY ? std::size_t{1} << 20
                                         : static_cast<std::size_t>(limit.rlim_cur);
}

HttpResponse plainAnswer(int status, std::string text) {
  HttpResponse response;
  response.status = status;
  response.setContent(std::move(text) + "\n", "text/plain; charset=utf-8");
  return response;
}

} // namespace

std::string HttpRequest::header(std::string_view name) const {
  for (const auto &[field, value] : headers)
    if (sameName(field, name))
      return value;
  return {};
}

std::size_t HttpRequest::headerCount(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(headers.begin(), headers.end(),
                    [&](const auto &field) { return sameName(field.first, name); }));
}

std::string HttpRequest::param(std::string_view name) const {
  for (const auto &[key, value] : params)
    if (key == name)
      return value;
  return {};
}

bool HttpRequest::hasParam(std::string_view name) const {
  return std::any_of(params.begin(), params.end(),
                     [&](const auto &pair) { return pair.first == name; });
}

void HttpResponse::setHeader(std::string name, std::string value) {
  for (auto &field : headers)
    if (sameName(field.first, name)) {
      field.second = std::move(value);
      return;
    }
  headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::setContent(std::string content, std::string type) {
  body = std::move(content);
  heldBody.reset();
  setHeader("Content-Type", std::move(type));
}

void HttpResponse::setHeldContent(std::shared_ptr<const std::vector<std::uint8_t>> content,
                                  std::string type) {
  body.clear();
  heldBody = std::move(content);
  setHeader("Content-Type", std::move(type));
}

std::string_view HttpResponse::bodyBytes() const {
  if (heldBody)
    return {reinterpret_cast<const char *>(heldBody->data()), heldBody->size()};
  return body;
}

std::string decodePercent(std::string_view text, bool plusIsSpace) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = host::win32::hexDigitValue(text[i + 1]);
      const int low = host::win32::hexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    decoded += plusIsSpace && c == '+' ? ' ' : c;
  }
  return decoded;
}

HttpFields parseQuery(std::string_view query) {
  HttpFields pairs;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    if (!pair.empty()) {
      const std::size_t equals = pair.find('=');
      pairs.emplace_back(decodePercent(pair.substr(0, equals), true),
                         equals == std::string_view::npos
                             ? std::string()
                             : decodePercent(pair.substr(equals + 1), true));
    }
    if (end == std::string_view::npos)
      break;
    query.remove_prefix(end + 1);
  }
  return pairs;
}

class HttpDoor::Impl {
public:
  class Connection;

  Impl(DoorSettings settings, Admit admit, Serve serve)
      : settings_(std::move(settings)), admit_(std::move(admit)), serve_(std::move(serve)) {}
  ~Impl() { stop(); }

  bool start() {
    // The rest of the process (its documents, the log, the libraries it loads) keeps what the
    // connections may not take.
    const std::size_t limit = raiseOpenFileLimit();
    mostConnections_ = limit - std::min(settings_.descriptorsKept, limit / 2);
    // Strangers never hold most of the connections: under an ordinary limit (256) the bound
    // they are given would be every connection there is.
    mostStrangers_ = std::min(settings_.strangerConnections, mostConnections_ / 4);
    io_ = std::make_unique<net::io_context>(1);
    acceptor_ = std::make_unique<tcp::acceptor>(*io_);
    beast::error_code error;
    acceptor_->open(tcp::v4(), error);
    if (!error)
      acceptor_->bind({net::ip::make_address_v4("127.0.0.1"), 0}, error);
    // The system's largest queue of connections not yet accepted, not a handful.
    if (!error)
      acceptor_->listen(net::socket_base::max_listen_connections, error);
    if (error) {
      acceptor_.reset();
      io_.reset();
      return false;
    }
    port_ = acceptor_->local_endpoint().port();
    general_ = std::make_unique<WorkerPool>(settings_.generalWorkers);
    reserved_ = std::make_unique<WorkerPool>(settings_.reservedWorkers);
    acceptNext();
    thread_ = std::thread([this] { runLoop(); });
    return true;
  }

  void stop() {
    if (!io_)
      return;
    io_->stop();
    if (thread_.joinable())
      thread_.join();
    // The workers' requests end first (what they hand back waits in the stopped loop), then the
    // loop goes with every connection it holds.
    general_.reset();
    reserved_.reset();
    acceptor_.reset();
    io_.reset();
  }

  int port() const { return port_; }

  const DoorSettings &settings() const { return settings_; }

  Admission admit(const HttpRequest &head, HttpResponse &refusal) const {
    return admit_(head, refusal);
  }

  // Runs the task on a worker of the admitted kind.
  void serve(Admission admission, std::function<void()> task) {
    (admission == Admission::Reserved ? reserved_ : general_)->post(std::move(task));
  }

  // The worker's answer; whatever it throws is answered 500 and logged, so that no request can
  // end the process.
  void answer(const HttpRequest &request, HttpResponse &response) const noexcept {
    try {
      serve_(request, response);
    } catch (const std::exception &error) {
      logFault(request, error.what());
      response = plainAnswer(500, kFaultText);
    } catch (...) {
      logFault(request, "an exception of no known kind");
      response = plainAnswer(500, kFaultText);
    }
  }

  // Whether one more connection without the token may be kept; counts it when it may.
  bool takeStranger() {
    if (strangers_ >= mostStrangers_)
      return false;
    ++strangers_;
    return true;
  }
  void letStrangerGo() { --strangers_; }
  void connectionClosed() { --connections_; }

  // The connections that wait for a head (their first, or the next of a stranger's) or linger
  // after a refusal, the longest waiting first, each with when it began to wait: when every
  // connection is taken, the one at the front is closed for the next to be accepted once it has
  // waited the grace, so that idle sockets never keep the page out and a connection just made
  // (the page's, whose head is on its way) is never closed for a stranger's. On the door's
  // thread only.
  struct Waiter {
    Connection *connection;
    std::chrono::steady_clock::time_point since;
  };
  using Waiting = std::list<Waiter>;
  Waiting::iterator startWaiting(Connection *connection) {
    return waiting_.insert(waiting_.end(), Waiter{connection, settings_.clock()});
  }
  void stopWaiting(Waiting::iterator at) { waiting_.erase(at); }
  // Whether a connection has waited long enough to give way to the next.
  bool mayCloseOneForAnother() const {
    return !waiting_.empty() &&
           settings_.clock() - waiting_.front().since >= settings_.evictionGrace;
  }

  // One line of the log, whatever the request's path holds (its decoded line breaks included).
  static void logFault(const HttpRequest &request, const std::string &what) {
    constexpr std::size_t kLongestPathLogged = 200;
    std::string path = host::win32::shownName(request.path.substr(0, kLongestPathLogged));
    if (request.path.size() > kLongestPathLogged)
      path += "...";
    std::cerr << "kivo studio: the request " + request.method + " " + path + " failed: " + what +
                     "\n"
              << std::flush;
  }

private:
  void acceptNext();
  void acceptLater();
  // The door's loop; a handler that throws (none should) is logged and the loop goes on.
  void runLoop() {
    for (;;) {
      try {
        io_->run();
        return;
      } catch (const std::exception &error) {
        std::cerr << std::string("kivo studio: the door's loop met a fault: ") + error.what() + "\n"
                  << std::flush;
      }
    }
  }

  static constexpr char kFaultText[] =
      "The studio could not answer this request; its log says why.";

  DoorSettings settings_;
  Admit admit_;
  Serve serve_;
  std::unique_ptr<net::io_context> io_;
  std::unique_ptr<tcp::acceptor> acceptor_;
  std::unique_ptr<WorkerPool> general_;
  std::unique_ptr<WorkerPool> reserved_;
  std::thread thread_;
  int port_ = 0;
  // The connections the door holds, and those of them kept without the token.
  std::atomic<std::size_t> connections_{0};
  std::size_t mostConnections_ = 0;
  std::atomic<std::size_t> strangers_{0};
  std::size_t mostStrangers_ = 0;
  Waiting waiting_;
};

// One accepted connection, from its first request head to its closing. Everything but the
// admitted request's answer runs on the door's thread.
class HttpDoor::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
  Connection(HttpDoor::Impl &door, tcp::socket socket) : door_(door), stream_(std::move(socket)) {}
  ~Connection() {
    if (stranger_)
      door_.letStrangerGo();
    stopWaiting();
    releaseSlot();
  }

  void readHead(std::chrono::milliseconds deadline) {
    // The page's own connections are never closed for another: only they carried its token.
    if (!page_)
      startWaiting();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(door_.settings().headLimit));
    parser_->body_limit(door_.settings().bodyLimit);
    // One deadline for the whole head, however slowly its bytes come.
    stream_.expires_after(deadline);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->headRead(error);
                            });
  }

  // Closes the connection for another to take its place.
  void giveWay() { close(); }

private:
  void headRead(beast::error_code error) {
    stopWaiting();
    if (error == http::error::header_limit) {
      refuse(plainAnswer(431, "The request's head is too large."));
      return;
    }
    // A length past the bound is refused as soon as the head names it.
    if (error == http::error::body_limit) {
      refuse(plainAnswer(413, "The request's body is too large."));
      return;
    }
    if (error == beast::error::timeout || error == http::error::end_of_stream ||
        error == net::error::eof || error == net::error::connection_reset ||
        error == http::error::partial_message || error == net::error::operation_aborted) {
      close();
      return;
    }
    if (error) {
      refuse(plainAnswer(400, "This is no HTTP request."));
      return;
    }
    const auto &head = parser_->get();
    request_ = HttpRequest{};
    request_.method = textOf(head.method_string());
    const std::string target = textOf(head.target());
    const std::size_t query = target.find('?');
    request_.path = decodePercent(std::string_view(target).substr(0, query), false);
    if (query != std::string::npos)
      request_.params = parseQuery(std::string_view(target).substr(query + 1));
    for (const auto &field : head)
      request_.headers.emplace_back(textOf(field.name_string()), textOf(field.value()));
    keepAlive_ = head.keep_alive();

    HttpResponse refusal;
    try {
      admission_ = door_.admit(request_, refusal);
    } catch (const std::exception &error) {
      Impl::logFault(request_, error.what());
      admission_ = Admission::Refused;
      refusal = plainAnswer(500, Impl::kFaultText);
    }
    if (admission_ == Admission::Refused) {
      refuse(std::move(refusal));
      return;
    }
    if (!keptAsAdmitted()) {
      refuse(plainAnswer(503, "The studio keeps no more connections without its token; try "
                              "again shortly."));
      return;
    }
    if (parser_->is_done()) {
      dispatch();
      return;
    }
    stream_.expires_after(door_.settings().headDeadline);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       self->bodyRead(error);
                     });
  }

  void bodyRead(beast::error_code error) {
    if (error == http::error::body_limit) {
      refuse(plainAnswer(413, "The request's body is too large."));
      return;
    }
    if (error) {
      close();
      return;
    }
    request_.body = std::move(parser_->get().body());
    dispatch();
  }

  // A connection that carried the token is the page's; one without it counts against the bound
  // on strangers from its first admitted request until it closes or carries the token (a
  // browser reuses the connection that fetched the page's files for its requests). False when
  // the bound is reached.
  bool keptAsAdmitted() {
    if (admission_ == Admission::Reserved) {
      page_ = true;
      if (std::exchange(stranger_, false))
        door_.letStrangerGo();
      return true;
    }
    if (stranger_)
      return true;
    stranger_ = door_.takeStranger();
    return stranger_;
  }

  void dispatch() {
    // A worker's answer (a long poll's) may take its time: no deadline while it is made.
    stream_.expires_never();
    door_.serve(admission_, [self = shared_from_this()] {
      auto response = std::make_shared<HttpResponse>();
      self->door_.answer(self->request_, *response);
      net::post(self->stream_.get_executor(),
                [self, response] { self->write(std::move(*response)); });
    });
  }

  void refuse(HttpResponse response) {
    // The body of a refused request is never read, so the connection cannot carry another.
    keepAlive_ = false;
    write(std::move(response));
  }

  // What goes out, with what holds its body's bytes: the answer's own text or bytes held
  // elsewhere (a document's picture), sent from where they are.
  struct Outgoing {
    explicit Outgoing(HttpResponse given) : answer(std::move(given)) {}
    HttpResponse answer;
    http::response<http::span_body<const char>> message;
    std::optional<http::response_serializer<http::span_body<const char>>> serializer;
  };

  void write(HttpResponse answer) {
    auto out = std::make_shared<Outgoing>(std::move(answer));
    http::response<http::span_body<const char>> &message = out->message;
    message.version(11);
    message.result(static_cast<unsigned>(out->answer.status));
    for (const auto &[name, value] : door_.settings().everyResponse)
      if (std::none_of(out->answer.headers.begin(), out->answer.headers.end(),
                       [&](const auto &field) { return sameName(field.first, name); }))
        message.insert(name, value);
    for (const auto &[name, value] : out->answer.headers)
      message.insert(name, value);
    const std::string_view body = out->answer.bodyBytes();
    message.body() = {body.data(), body.size()};
    message.keep_alive(keepAlive_);
    message.prepare_payload();
    out->serializer.emplace(message);
    writeSome(std::move(out));
  }

  // A client that reads nothing of its answer holds the connection no longer than a head: the
  // deadline runs anew as each piece goes out, so that a long body read at a person's pace (a
  // large picture) is sent whole.
  void writeSome(std::shared_ptr<Outgoing> out) {
    stream_.expires_after(door_.settings().headDeadline);
    http::async_write_some(
        stream_, *out->serializer,
        [self = shared_from_this(), out](beast::error_code error, std::size_t) mutable {
          if (error) {
            self->close();
            return;
          }
          if (!out->serializer->is_done()) {
            self->writeSome(std::move(out));
            return;
          }
          if (!out->message.keep_alive()) {
            self->lingerThenClose();
            return;
          }
          self->readHead(self->door_.settings().keepAliveIdle);
        });
  }

  // The client may still be sending what was never read (a refused body): the door stops
  // writing and drops what comes until the client closes or a head's deadline passes, so that
  // the answer is not lost to a reset.
  void lingerThenClose() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(door_.settings().headDeadline);
    startWaiting();
    drain();
  }

  void drain() {
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) {
                                self->close();
                                return;
                              }
                              self->drain();
                            });
  }

  void close() {
    stopWaiting();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
    releaseSlot();
  }

  void startWaiting() {
    if (!waitingAt_)
      waitingAt_ = door_.startWaiting(this);
  }
  void stopWaiting() {
    if (waitingAt_)
      door_.stopWaiting(*std::exchange(waitingAt_, std::nullopt));
  }
  // The descriptor is closed: another connection may be accepted in its place.
  void releaseSlot() {
    if (!std::exchange(slotReleased_, true))
      door_.connectionClosed();
  }

  HttpDoor::Impl &door_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  HttpRequest request_;
  Admission admission_ = Admission::Refused;
  bool keepAlive_ = true;
  bool stranger_ = false;
  bool page_ = false;
  bool slotReleased_ = false;
  std::optional<Waiting::iterator> waitingAt_;
};

void HttpDoor::Impl::acceptNext() {
  // The descriptors kept for the rest of the process are not taken: a connection past the bound
  // is accepted in place of the one that has waited longest, and the grace at least, without a
  // head or lingered after a refusal, and waits in the system's queue while there is none.
  if (connections_ >= mostConnections_ && !mayCloseOneForAnother()) {
    acceptLater();
    return;
  }
  acceptor_->async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == net::error::operation_aborted)
      return;
    if (error) {
      // Out of descriptors: the connections that hold them end by their deadlines; try again
      // shortly rather than spin.
      acceptLater();
      return;
    }
    if (connections_ >= mostConnections_ && mayCloseOneForAnother())
      waiting_.front().connection->giveWay();
    ++connections_;
    beast::error_code ignored;
    // Each answer goes out at once, not after the client's delayed acknowledgement.
    socket.set_option(tcp::no_delay(true), ignored);
    std::make_shared<Connection>(*this, std::move(socket))->readHead(settings_.headDeadline);
    acceptNext();
  });
}

void HttpDoor::Impl::acceptLater() {
  auto pause = std::make_shared<net::steady_timer>(*io_, std::chrono::milliseconds(50));
  pause->async_wait([this, pause](beast::error_code error) {
    if (error != net::error::operation_aborted)
      acceptNext();
  });
}

HttpDoor::HttpDoor(DoorSettings settings, Admit admit, Serve serve)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(admit), std::move(serve))) {}

HttpDoor::~HttpDoor() = default;

bool HttpDoor::start() { return impl_->start(); }
void HttpDoor::stop() { impl_->stop(); }
int HttpDoor::port() const { return impl_->port(); }

} // namespace host::studio
