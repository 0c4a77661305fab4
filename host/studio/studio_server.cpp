#include "host/studio/studio_server.h"

#include "host/studio/access_guard.h"
#include "host/studio/folder_listing.h"
#include "host/studio/http_door.h"
#include "host/studio/request_body.h"
#include "host/studio/web_user.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"

#include <charconv>
#include <fstream>
#include <regex>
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

// What every response may do in a browser: its own scripts, styles and pictures, nothing inline,
// nothing from elsewhere, framed only by the studio's own page.
constexpr char kPolicy[] =
    "default-src 'self'; img-src 'self' data:; style-src 'self'; frame-ancestors 'self'";
// A help page runs no script at all and stays sandboxed even when opened by itself; its own
// inline styles are kept.
constexpr char kHelpPolicy[] =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
    "script-src 'none'; frame-ancestors 'self'; sandbox allow-same-origin";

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
  return "application/octet-stream";
}

void refuse(HttpResponse &response, int status, const std::string &why) {
  response.status = status;
  response.setContent(why + "\n", "text/plain; charset=utf-8");
}

// The part of the path a route's pattern captures; empty when it does not match.
std::string routed(const std::string &path, const std::regex &pattern) {
  std::smatch match;
  return std::regex_match(path, match, pattern) ? match[1].str() : std::string();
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
    DoorSettings settings;
    settings.everyResponse = {{"Content-Security-Policy", kPolicy},
                              {"X-Content-Type-Options", "nosniff"}};
    door_ = std::make_unique<HttpDoor>(
        settings,
        [this](const HttpRequest &head, HttpResponse &refusal) { return admit(head, refusal); },
        [this](const HttpRequest &request, HttpResponse &response) { route(request, response); });
    if (!door_->start())
      return false;
    port_ = door_->port();
    watchdog_ = std::thread([this] { watch(); });
    return true;
  }

  void stop() {
    channel_.close();
    if (door_)
      door_->stop();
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
  // Host, Origin and token, for every request, from its head: a refused one takes no worker, and
  // one whose head carries the token in its header is served by the workers kept for the page.
  Admission admit(const HttpRequest &head, HttpResponse &refusal) {
    if (head.headerCount("Host") != 1) {
      refuse(refusal, 400, "A request names one host.");
      return Admission::Refused;
    }
    if (!hostIsOwn(head.header("Host"), port_)) {
      refuse(refusal, 403, "This request names another host.");
      return Admission::Refused;
    }
    if (head.headerCount("Origin") > 1 || !originIsOwn(head.header("Origin"), port_)) {
      refuse(refusal, 403, "This request comes from another site.");
      return Admission::Refused;
    }
    if (tokensMatch(token_, head.header(kTokenHeader)))
      return Admission::Reserved;
    if (!tokensMatch(token_, tokenOfRequest(head.param("token"), head.header("Cookie")))) {
      refuse(refusal, 403, "This request does not carry the studio's token.");
      return Admission::Refused;
    }
    return Admission::General;
  }

  void route(const HttpRequest &request, HttpResponse &response) {
    static const std::regex studioFile(R"(/studio/(.+))");
    static const std::regex helpFile(R"(/help/(.+))");
    // Only the resource library's pictures, by their names, never another file of its folder.
    static const std::regex picture(R"(/images/((?:bitmap|icon)[0-9]{1,5}\.png))");
    const std::string &path = request.path;
    if (request.method == "GET") {
      if (path == "/")
        servePage(request, response);
      else if (std::string file = routed(path, studioFile); !file.empty())
        serveFile(staticFolder_, file, response);
      else if (std::string page = routed(path, helpFile); !page.empty()) {
        serveFile(helpFolder_, page, response);
        response.setHeader("Content-Security-Policy", kHelpPolicy);
      } else if (std::string name = routed(path, picture); !name.empty())
        servePicture(name, response);
      else if (path == "/api/view")
        serveView(request, response);
      else if (path == "/api/folder")
        serveFolder(request, response);
      else
        refuse(response, 404, "No such file here.");
      return;
    }
    if (request.method == "POST") {
      if (path == "/api/do")
        serveRequest(request, response);
      else if (path == "/api/bye")
        sayGoodbye(request, response);
      else
        refuse(response, 404, "No such place here.");
      return;
    }
    refuse(response, 405, "The studio takes GET and POST only.");
  }

  void servePicture(const std::string &name, HttpResponse &response) {
    if (imageFolder_.empty()) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.setHeader("Cache-Control", "max-age=3600");
    serveFile(imageFolder_, name, response);
  }

  void sayGoodbye(const HttpRequest &request, HttpResponse &) {
    if (isCurrentPage(request)) {
      std::lock_guard guard(mutex_);
      byeAt_ = Clock::now();
    }
  }

  bool isCurrentPage(const HttpRequest &request) {
    std::lock_guard guard(mutex_);
    // A page's goodbye is a beacon, which carries no header of its own: it names its page in the
    // query.
    const std::string page = request.hasHeader(kPageHeader) ? request.header(kPageHeader)
                                                            : request.param("page");
    const bool current = !pageId_.empty() && page == pageId_;
    if (current)
      lastSeen_ = Clock::now();
    return current;
  }

  bool pageLives() const {
    return !pageId_.empty() && !byeAt_ &&
           (polls_ > 0 || Clock::now() - lastSeen_ < std::chrono::seconds(5));
  }

  void servePage(const HttpRequest &request, HttpResponse &response) {
    if (request.hasParam("token")) {
      // The token moves into a cookie, and out of the address bar and the history.
      response.setHeader("Set-Cookie",
                         "kivo_studio=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
      response.setHeader("Location", "/");
      response.status = 303;
      return;
    }
    std::string page;
    {
      std::lock_guard guard(mutex_);
      if (pageLives()) {
        response.status = 409;
        response.setContent(readFile(staticFolder_ / "in_use.html"), "text/html; charset=utf-8");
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
    response.setHeader("Cache-Control", "no-store");
    response.setContent(html, "text/html; charset=utf-8");
  }

  void serveFile(const fs::path &folder, const std::string &relative, HttpResponse &response) {
    const auto path = pathBelow(folder, relative);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.setContent(readFile(*path), contentTypeOf(*path));
  }

  void serveView(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
    std::uint64_t seen = 0;
    if (request.hasParam("seen")) {
      const std::string given = request.param("seen");
      const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seen);
      if (error != std::errc() || end != given.data() + given.size()) {
        refuse(response, 400, "seen is the number of a view.");
        return;
      }
    }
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
    response.setHeader("Cache-Control", "no-store");
    response.setContent(view.dump(), "application/json");
  }

  // A folder of the page's choosers: the start folder or one below it, never one above.
  void serveFolder(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
    const std::string folder = request.param("path");
    if (!folder.empty() && !pathBelow(startFolder_, folder)) {
      refuse(response, 403, "Choose a place below the folder the studio was started in.");
      return;
    }
    const auto listing = folderListing(startFolder_, folder, request.param("filter"),
                                       request.param("files") != "0");
    if (!listing) {
      refuse(response, 404, "There is no such folder.");
      return;
    }
    response.setHeader("Cache-Control", "no-store");
    response.setContent(listing->dump(), "application/json");
  }

  void serveRequest(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request)) {
      refuse(response, 409, "The studio is in use by another page.");
      return;
    }
    std::string why;
    std::optional<nlohmann::json> body = parseRequestBody(request.body, why);
    if (!body) {
      refuse(response, 400, why);
      return;
    }
    std::string kind = (*body)["kind"].get<std::string>();
    if (kind == "progress-action") {
      actOnProgressWindow(*body, response);
      return;
    }
    if (!channel_.post({std::move(kind), std::move(*body)})) {
      refuse(response, 410, "The studio has ended.");
      return;
    }
    response.setContent("{}", "application/json");
  }

  // A run's progress window lives on a thread of its own, which takes the action at once while
  // the studio's thread is busy with the run; only a window the page was shown is reached.
  void actOnProgressWindow(const nlohmann::json &body, HttpResponse &response) {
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
    response.setContent("{}", "application/json");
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
  std::unique_ptr<HttpDoor> door_;
  int port_ = 0;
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
