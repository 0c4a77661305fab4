#include "host/studio/studio_server.h"

#include "host/studio/access_guard.h"
#include "host/studio/folder_listing.h"
#include "host/studio/web_user.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"

#include <httplib.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace host::studio {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string contentTypeOf(const fs::path &path) {
  const std::string extension = path.extension().string();
  if (extension == ".html")
    return "text/html; charset=utf-8";
  if (extension == ".css")
    return "text/css; charset=utf-8";
  if (extension == ".js")
    return "text/javascript; charset=utf-8";
  if (extension == ".png")
    return "image/png";
  if (extension == ".docx")
    return "application/vnd.openxmlformats-officedocument.wordprocessingml.document";
  return "application/octet-stream";
}

// The library compresses "application/json" for a browser that takes brotli, which over the
// loopback only costs time: seconds for the view of a long report. With its charset named the
// type is sent as it is.
constexpr char kJson[] = "application/json; charset=utf-8";

void refuse(httplib::Response &response, int status, const std::string &why) {
  response.status = status;
  response.set_content(why + "\n", "text/plain; charset=utf-8");
}

} // namespace

class StudioServer::Impl {
public:
  Impl(PageChannel &channel, fs::path startFolder, fs::path staticFolder, fs::path helpFolder,
       fs::path imageFolder, StudioTimes times)
      : channel_(channel), startFolder_(std::move(startFolder)),
        staticFolder_(std::move(staticFolder)), helpFolder_(std::move(helpFolder)),
        imageFolder_(std::move(imageFolder)), times_(times), token_(makeToken()),
        filesSecret_(makeToken()) {}

  void whenPageGoneWithWork(std::function<void()> tell) { tellGone_ = std::move(tell); }

  bool start() {
    server_.set_pre_routing_handler(
        [this](const httplib::Request &request, httplib::Response &response) {
          return guard(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                          : httplib::Server::HandlerResponse::Handled;
        });
    // The address a page was loaded from travels on in the Referer of what it loads: nothing of
    // the studio's addresses leaves it.
    server_.set_default_headers({{"Referrer-Policy", "no-referrer"}});
    server_.Get("/", [this](const httplib::Request &, httplib::Response &response) {
      servePage(response);
    });
    server_.Get(R"(/studio/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFile(staticFolder_, request.matches[1], response);
                });
    // Help pages and pictures are loaded by the browser, which adds no header of the page's:
    // they are served under a secret of this run's in their path instead.
    server_.Get(R"(/run/([0-9a-f]+)/help/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  if (isFilesSecret(request.matches[1], response))
                    serveFile(helpFolder_, request.matches[2], response);
                });
    // Only the resource library's pictures, by their names, never another file of its folder.
    server_.Get(R"(/run/([0-9a-f]+)/images/((?:bitmap|icon)[0-9]{1,5}\.png))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  if (!isFilesSecret(request.matches[1], response))
                    return;
                  if (imageFolder_.empty()) {
                    refuse(response, 404, "No such file here.");
                    return;
                  }
                  response.set_header("Cache-Control", "max-age=3600");
                  serveFile(imageFolder_, request.matches[2], response);
                });
    server_.Get(R"(/documents/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFile(startFolder_, request.matches[1], response);
                });
    server_.Post("/api/page", [this](const httplib::Request &, httplib::Response &response) {
      takeOver(response);
    });
    server_.Get("/api/view", [this](const httplib::Request &request, httplib::Response &response) {
      serveView(request, response);
    });
    server_.Get("/api/folder",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFolder(request, response);
                });
    server_.Post("/api/do", [this](const httplib::Request &request, httplib::Response &response) {
      serveRequest(request, response);
    });
    server_.Post("/api/beat", [this](const httplib::Request &request, httplib::Response &response) {
      (void)isCurrentPage(request, response);
    });
    server_.Post("/api/bye", [this](const httplib::Request &request, httplib::Response &response) {
      if (isCurrentPage(request, response)) {
        std::lock_guard guard(mutex_);
        byeAt_ = Clock::now();
      }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
      return false;
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    watchdog_ = std::thread([this] { watch(); });
    return true;
  }

  void stop() {
    channel_.close();
    if (listener_.joinable()) {
      server_.stop();
      listener_.join();
    }
    if (watchdog_.joinable())
      watchdog_.join();
  }

  std::string address() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/#token=" + token_;
  }
  int port() const { return port_; }

  bool pageIsAlive() {
    std::lock_guard guard(mutex_);
    return pageLives(Clock::now());
  }

private:
  // Host and Origin for every request; the token for every request but the page's own files,
  // which hold nothing of the person's and are loaded before the page can add a header.
  bool guard(const httplib::Request &request, httplib::Response &response) {
    if (!hostIsOwn(request.get_header_value("Host"), port_)) {
      refuse(response, 403, "This request names another host.");
      return false;
    }
    if (!originIsOwn(request.get_header_value("Origin"), port_)) {
      refuse(response, 403, "This request comes from another site.");
      return false;
    }
    const std::string &path = request.path;
    if (path == "/" || path.starts_with("/studio/") || path.starts_with("/run/"))
      return true;
    if (!tokensMatch(token_, request.get_header_value(kTokenHeader))) {
      refuse(response, 403, "This request does not carry the studio's token.");
      return false;
    }
    return true;
  }

  bool isFilesSecret(const std::string &given, httplib::Response &response) {
    if (tokensMatch(filesSecret_, given))
      return true;
    refuse(response, 403, "This address is not one of this studio's.");
    return false;
  }

  // Whether the request comes from the page that holds the session; a former page is told.
  bool isCurrentPage(const httplib::Request &request, httplib::Response &response) {
    std::lock_guard guard(mutex_);
    const bool current = !pageId_.empty() && request.get_header_value(kPageHeader) == pageId_;
    if (current)
      lastSeen_ = Clock::now();
    else
      refuse(response, 409, kReplaced);
    return current;
  }

  bool pageLives(Clock::time_point now) const {
    return !pageId_.empty() && !byeAt_ && now - lastSeen_ < times_.silenceLimit;
  }

  void servePage(httplib::Response &response) {
    response.set_header("Cache-Control", "no-store");
    response.set_header("Content-Security-Policy",
                        "default-src 'self'; img-src 'self' data:; style-src 'self'");
    response.set_content(readFile(staticFolder_ / "studio.html"), "text/html; charset=utf-8");
  }

  // A page that shows the token takes the session: the page before it, if it is still there,
  // learns from its next request (its waiting poll at once) that it was replaced.
  void takeOver(httplib::Response &response) {
    std::string page = makeToken();
    {
      std::lock_guard guard(mutex_);
      pageId_ = page;
      byeAt_.reset();
      lastSeen_ = Clock::now();
      toldGone_ = false;
    }
    channel_.wakePolls();
    response.set_header("Cache-Control", "no-store");
    response.set_content(nlohmann::json{{"page", page},
                                        {"files", "/run/" + filesSecret_},
                                        {"heartbeat", times_.heartbeat.count()}}
                             .dump(),
                         kJson);
  }

  void serveFile(const fs::path &folder, const std::string &relative, httplib::Response &response) {
    const auto path = pathBelow(folder, relative);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.set_content(readFile(*path), contentTypeOf(*path).c_str());
  }

  void serveView(const httplib::Request &request, httplib::Response &response) {
    if (!isCurrentPage(request, response))
      return;
    std::uint64_t seen = 0;
    if (request.has_param("seen"))
      seen = std::stoull(request.get_param_value("seen"));
    std::string view = channel_.viewAfter(seen, times_.pollWait);
    // A page that took the session over meanwhile woke this poll.
    if (!isCurrentPage(request, response))
      return;
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::move(view), kJson);
  }

  // A folder of the page's choosers: the start folder or one below it, never one above.
  void serveFolder(const httplib::Request &request, httplib::Response &response) {
    if (!isCurrentPage(request, response))
      return;
    const std::string folder = request.get_param_value("path");
    if (!folder.empty() && !pathBelow(startFolder_, folder)) {
      refuse(response, 403, "Choose a place below the folder the studio was started in.");
      return;
    }
    const auto listing = folderListing(startFolder_, folder, request.get_param_value("filter"),
                                       request.get_param_value("files") != "0");
    if (!listing) {
      refuse(response, 404, "There is no such folder.");
      return;
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(listing->dump(), kJson);
  }

  void serveRequest(const httplib::Request &request, httplib::Response &response) {
    if (!isCurrentPage(request, response))
      return;
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("kind") || !body["kind"].is_string()) {
      refuse(response, 400, "A request is a JSON object with a kind.");
      return;
    }
    if (body["kind"] == "progress-action") {
      actOnProgressWindow(body, response);
      return;
    }
    if (!channel_.post({body["kind"].get<std::string>(), body})) {
      refuse(response, 410, "The studio has ended.");
      return;
    }
    response.set_content("{}", kJson);
  }

  // A run's progress window lives on a thread of its own, which takes the action at once while
  // the studio's thread is busy with the run; only a window the page was shown is reached.
  void actOnProgressWindow(const nlohmann::json &body, httplib::Response &response) {
    const std::uint32_t handle = body.value("window", 0u);
    if (!channel_.showsProgressWindow(handle)) {
      refuse(response, 409, "No such window is open.");
      return;
    }
    std::string why;
    const auto action = pageAction(body, why);
    if (!action) {
      refuse(response, 400, why);
      return;
    }
    std::string fault;
    if (!host::ui::RunOnWindowThread(handle,
                                     [&] { fault = host::ui::ApplyAction(handle, *action); }))
      fault = "The window has closed.";
    if (!fault.empty()) {
      refuse(response, 409, fault);
      return;
    }
    response.set_content("{}", kJson);
  }

  // Ends the studio when its page has gone (it said goodbye and did not come back, or its
  // heartbeat fell silent) and nothing would be lost: while a document is unsaved or a run goes
  // on, the person may still open the address again.
  void watch() {
    while (!channel_.closed()) {
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(
          std::chrono::milliseconds(200), times_.reloadGrace / 2));
      bool tell = false;
      {
        std::lock_guard guard(mutex_);
        const auto now = Clock::now();
        const bool gone = !pageId_.empty() && (byeAt_ ? now - *byeAt_ > times_.reloadGrace
                                                      : now - lastSeen_ > times_.silenceLimit);
        if (!gone)
          continue;
        if (!channel_.holdsWork()) {
          channel_.close();
          continue;
        }
        tell = !std::exchange(toldGone_, true);
      }
      if (tell && tellGone_)
        tellGone_();
    }
  }

  static constexpr char kReplaced[] =
      "This page was replaced by a newer page of the studio. You may close it.";

  PageChannel &channel_;
  fs::path startFolder_;
  fs::path staticFolder_;
  fs::path helpFolder_;
  fs::path imageFolder_;
  StudioTimes times_;
  std::string token_;
  std::string filesSecret_;
  httplib::Server server_;
  int port_ = 0;
  std::thread listener_;
  std::thread watchdog_;

  std::mutex mutex_;
  std::string pageId_;
  Clock::time_point lastSeen_;
  std::optional<Clock::time_point> byeAt_;
  bool toldGone_ = false;
  std::function<void()> tellGone_;
};

StudioServer::StudioServer(PageChannel &channel, fs::path startFolder, fs::path staticFolder,
                           fs::path helpFolder, fs::path imageFolder, StudioTimes times)
    : impl_(std::make_unique<Impl>(channel, std::move(startFolder), std::move(staticFolder),
                                   std::move(helpFolder), std::move(imageFolder), times)) {}

StudioServer::~StudioServer() { impl_->stop(); }

void StudioServer::whenPageGoneWithWork(std::function<void()> tell) {
  impl_->whenPageGoneWithWork(std::move(tell));
}
bool StudioServer::start() { return impl_->start(); }
void StudioServer::stop() { impl_->stop(); }
std::string StudioServer::address() const { return impl_->address(); }
int StudioServer::port() const { return impl_->port(); }
bool StudioServer::pageIsAlive() const { return impl_->pageIsAlive(); }

} // namespace host::studio
