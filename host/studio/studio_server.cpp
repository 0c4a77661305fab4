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

namespace host::studio {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How long a poll is held open, how long a page that said goodbye has to come back (a reload),
// and how long a page may stay silent before it counts as gone.
constexpr auto kPollWait = std::chrono::seconds(20);
constexpr auto kReloadGrace = std::chrono::seconds(3);
constexpr auto kSilenceLimit = std::chrono::seconds(60);

constexpr char kPageHeader[] = "X-Kivo-Page";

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

void refuse(httplib::Response &response, int status, const std::string &why) {
  response.status = status;
  response.set_content(why + "\n", "text/plain; charset=utf-8");
}

} // namespace

class StudioServer::Impl {
public:
  Impl(PageChannel &channel, fs::path startFolder, fs::path staticFolder, fs::path helpFolder,
       fs::path imageFolder)
      : channel_(channel), startFolder_(std::move(startFolder)),
        staticFolder_(std::move(staticFolder)), helpFolder_(std::move(helpFolder)),
        imageFolder_(std::move(imageFolder)), token_(makeToken()) {}

  bool start() {
    server_.set_pre_routing_handler(
        [this](const httplib::Request &request, httplib::Response &response) {
          return guard(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                          : httplib::Server::HandlerResponse::Handled;
        });
    server_.Get("/", [this](const httplib::Request &request, httplib::Response &response) {
      servePage(request, response);
    });
    server_.Get(R"(/studio/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFile(staticFolder_, request.matches[1], response);
                });
    server_.Get(R"(/help/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFile(helpFolder_, request.matches[1], response);
                });
    // Only the resource library's pictures, by their names, never another file of its folder.
    server_.Get(R"(/images/((?:bitmap|icon)[0-9]{1,5}\.png))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  if (imageFolder_.empty()) {
                    refuse(response, 404, "No such file here.");
                    return;
                  }
                  response.set_header("Cache-Control", "max-age=3600");
                  serveFile(imageFolder_, request.matches[1], response);
                });
    server_.Get(R"(/documents/(.+))",
                [this](const httplib::Request &request, httplib::Response &response) {
                  serveFile(startFolder_, request.matches[1], response);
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
    server_.Post("/api/bye", [this](const httplib::Request &request, httplib::Response &) {
      if (isCurrentPage(request)) {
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
    return "http://127.0.0.1:" + std::to_string(port_) + "/?token=" + token_;
  }
  int port() const { return port_; }

  bool pageIsAlive() {
    std::lock_guard guard(mutex_);
    return pageLives();
  }

private:
  // Host, Origin and token, for every request.
  bool guard(const httplib::Request &request, httplib::Response &response) {
    if (!hostIsOwn(request.get_header_value("Host"), port_)) {
      refuse(response, 403, "This request names another host.");
      return false;
    }
    if (!originIsOwn(request.get_header_value("Origin"), port_)) {
      refuse(response, 403, "This request comes from another site.");
      return false;
    }
    const std::string given =
        tokenOfRequest(request.get_param_value("token"), request.get_header_value("Cookie"));
    if (!tokensMatch(token_, given)) {
      refuse(response, 403, "This request does not carry the studio's token.");
      return false;
    }
    return true;
  }

  bool isCurrentPage(const httplib::Request &request) {
    std::lock_guard guard(mutex_);
    // A page's goodbye is a beacon, which carries no header of its own: it names its page in the
    // query.
    const std::string page = request.has_header(kPageHeader) ? request.get_header_value(kPageHeader)
                                                             : request.get_param_value("page");
    const bool current = !pageId_.empty() && page == pageId_;
    if (current)
      lastSeen_ = Clock::now();
    return current;
  }

  bool pageLives() const {
    return !pageId_.empty() && !byeAt_ &&
           (polls_ > 0 || Clock::now() - lastSeen_ < std::chrono::seconds(5));
  }

  void servePage(const httplib::Request &request, httplib::Response &response) {
    if (request.has_param("token")) {
      // The token moves into a cookie, and out of the address bar and the history.
      response.set_header("Set-Cookie",
                          "kivo_studio=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
      response.set_redirect("/", 303);
      return;
    }
    std::string page;
    {
      std::lock_guard guard(mutex_);
      if (pageLives()) {
        response.status = 409;
        response.set_content(readFile(staticFolder_ / "in_use.html"), "text/html; charset=utf-8");
        return;
      }
      pageId_ = makeToken();
      byeAt_.reset();
      lastSeen_ = Clock::now();
      page = pageId_;
    }
    std::string html = readFile(staticFolder_ / "studio.html");
    const std::string mark = "{{PAGE}}";
    if (const std::size_t at = html.find(mark); at != std::string::npos)
      html.replace(at, mark.size(), page);
    response.set_header("Cache-Control", "no-store");
    response.set_header("Content-Security-Policy",
                        "default-src 'self'; img-src 'self' data:; style-src 'self'");
    response.set_content(html, "text/html; charset=utf-8");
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
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
    std::uint64_t seen = 0;
    if (request.has_param("seen"))
      seen = std::stoull(request.get_param_value("seen"));
    {
      std::lock_guard guard(mutex_);
      ++polls_;
    }
    const nlohmann::json view = channel_.viewAfter(seen, kPollWait);
    {
      std::lock_guard guard(mutex_);
      --polls_;
      lastSeen_ = Clock::now();
    }
    response.set_header("Cache-Control", "no-store");
    response.set_content(view.dump(), "application/json");
  }

  // A folder of the page's choosers: the start folder or one below it, never one above.
  void serveFolder(const httplib::Request &request, httplib::Response &response) {
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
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
    response.set_content(listing->dump(), "application/json");
  }

  void serveRequest(const httplib::Request &request, httplib::Response &response) {
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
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
    response.set_content("{}", "application/json");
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
    response.set_content("{}", "application/json");
  }

  // Ends the studio when its page has gone: it said goodbye and did not come back, or it fell
  // silent.
  void watch() {
    while (!channel_.closed()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      std::lock_guard guard(mutex_);
      if (pageId_.empty())
        continue;
      const auto now = Clock::now();
      if ((byeAt_ && now - *byeAt_ > kReloadGrace) ||
          (polls_ == 0 && now - lastSeen_ > kSilenceLimit))
        channel_.close();
    }
  }

  PageChannel &channel_;
  fs::path startFolder_;
  fs::path staticFolder_;
  fs::path helpFolder_;
  fs::path imageFolder_;
  std::string token_;
  httplib::Server server_;
  int port_ = 0;
  std::thread listener_;
  std::thread watchdog_;

  std::mutex mutex_;
  std::string pageId_;
  Clock::time_point lastSeen_;
  std::optional<Clock::time_point> byeAt_;
  int polls_ = 0;
};

StudioServer::StudioServer(PageChannel &channel, fs::path startFolder, fs::path staticFolder,
                           fs::path helpFolder, fs::path imageFolder)
    : impl_(std::make_unique<Impl>(channel, std::move(startFolder), std::move(staticFolder),
                                   std::move(helpFolder), std::move(imageFolder))) {}

StudioServer::~StudioServer() { impl_->stop(); }

bool StudioServer::start() { return impl_->start(); }
void StudioServer::stop() { impl_->stop(); }
std::string StudioServer::address() const { return impl_->address(); }
int StudioServer::port() const { return impl_->port(); }
bool StudioServer::pageIsAlive() const { return impl_->pageIsAlive(); }

} // namespace host::studio
