#include "host/studio/studio_server.h"

#include "host/studio/access_guard.h"
#include "host/studio/http_door.h"
#include "host/studio/page_json.h"
#include "host/studio/page_request.h"
#include "host/studio/static_files.h"
#include "host/studio/web_user.h"
#include "host/ui/user.h"
#include "host/ui/window_system.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <thread>
#include <utility>

namespace host::studio {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// What every response may do in a browser: its own scripts, styles and pictures, nothing inline,
// nothing from elsewhere, framed only by the studio's own page.
// A document's pictures are drawn from the blob: addresses the page makes of the bytes it fetched
// with its token.
constexpr char kPolicy[] =
    "default-src 'self'; img-src 'self' data: blob:; style-src 'self'; frame-ancestors 'self'";
// A help page runs no script at all and stays sandboxed even when opened by itself; its own
// inline styles are kept.
constexpr char kHelpPolicy[] =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
    "script-src 'none'; frame-ancestors 'self'; sandbox allow-same-origin";

// The page reads its views and listings as UTF-8 whatever the browser would guess.
constexpr char kJson[] = "application/json; charset=utf-8";

// A path is matched by its prefixes and its characters alone: a pattern matcher that recurses
// once per character would let a long path exhaust a thread's stack.

// The rest of the path after the prefix; nothing when it does not start so or nothing follows.
std::optional<std::string_view> after(std::string_view path, std::string_view prefix) {
  if (!path.starts_with(prefix) || path.size() == prefix.size())
    return std::nullopt;
  return path.substr(prefix.size());
}

bool isLowerHex(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

// "/SECRET/FILE": the page ("" for FILE), its own files, the help pages and the pictures, under
// the run's secret.
struct SecretPath {
  std::string_view secret;
  std::string_view file;
};

std::optional<SecretPath> secretPath(std::string_view path) {
  if (!path.starts_with('/'))
    return std::nullopt;
  path.remove_prefix(1);
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos)
    return std::nullopt;
  SecretPath under{path.substr(0, slash), path.substr(slash + 1)};
  if (!isLowerHex(under.secret))
    return std::nullopt;
  return under;
}

// Only the resource library's pictures, by their names ("bitmap12.png", "icon3.png"), never
// another file of its folder.
bool isPictureName(std::string_view name) {
  if (!name.ends_with(".png"))
    return false;
  name.remove_suffix(4);
  for (std::string_view prefix : {"bitmap", "icon"})
    if (name.starts_with(prefix)) {
      const std::string_view digits = name.substr(prefix.size());
      return !digits.empty() && digits.size() <= 5 &&
             std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
  return false;
}

void refuse(HttpResponse &response, int status, const std::string &why) {
  response.status = status;
  response.setContent(why + "\n", "text/plain; charset=utf-8");
}

} // namespace

class StudioServer::Impl {
public:
  Impl(PageChannel &channel, StudioPlaces places, fs::path staticFolder, fs::path helpFolder,
       std::function<fs::path()> imageFolder, StudioTimes times)
      : channel_(channel), places_(std::move(places)), staticFolder_(std::move(staticFolder)),
        helpFolder_(std::move(helpFolder)), imageFolder_(std::move(imageFolder)), times_(times),
        token_(makeToken()), secret_(makeToken()) {}

  void whenPageGoneWithWork(std::function<void()> tell) { tellGone_ = std::move(tell); }

  bool start() {
    staticFiles_ = StaticFiles(staticFolder_);
    DoorSettings settings;
    // The address a page was loaded from travels on in the Referer of what it loads: nothing of
    // the studio's addresses leaves it.
    settings.everyResponse = {{"Content-Security-Policy", kPolicy},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Referrer-Policy", "no-referrer"}};
    // A test that holds idle sockets lengthens the deadline for a head, so that none of them is
    // closed by time while it looks at what the door does.
    if (const char *deadline = std::getenv("KIVO_STUDIO_HEAD_DEADLINE"))
      settings.headDeadline = std::chrono::milliseconds(std::atol(deadline));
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
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + secret_ + "/#token=" + token_;
  }
  int port() const { return port_; }

  bool pageIsAlive() {
    std::lock_guard guard(mutex_);
    return pageLives(Clock::now());
  }

private:
  // Host and Origin for every request, from its head: a refused one takes no worker. One whose
  // head carries the token in its header, or whose path lies under the run's secret (the page
  // itself and what the browser loads for it before the page can add a header), is served by the
  // workers kept for the page; every other is refused, so no local stranger's connection is kept.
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
    if (tokensMatch(token_, head.header(kTokenHeader)) || underSecret(head.path))
      return Admission::Reserved;
    refuse(refusal, 403, kNotOwn);
    return Admission::Refused;
  }

  void route(const HttpRequest &request, HttpResponse &response) {
    const std::string &path = request.path;
    if (request.method == "GET") {
      if (path == "/api/view")
        serveView(request, response);
      else if (path == "/api/blocks")
        serveBlocks(request, response);
      else if (path == "/api/folder")
        serveFolder(request, response);
      else if (const auto name = after(path, ShownPictures::kPrefix))
        serveDocumentPicture(*name, request, response);
      else if (const auto file = fileUnderSecret(path))
        serveOwnFile(*file, response);
      else
        refuse(response, 404, "No such file here.");
      return;
    }
    if (request.method == "POST") {
      if (path == "/api/page")
        takeOver(response);
      else if (path == "/api/do")
        serveRequest(request, response);
      else if (path == "/api/beat")
        (void)isCurrentPage(request, response);
      else if (path == "/api/bye")
        sayGoodbye(request, response);
      else
        refuse(response, 404, "No such place here.");
      return;
    }
    refuse(response, 405, "The studio takes GET and POST only.");
  }

  // What the path names under the run's secret, which only the printed address holds ("" for
  // the page); nothing for a path elsewhere.
  std::optional<std::string_view> fileUnderSecret(std::string_view path) const {
    const auto under = secretPath(path);
    if (!under || !tokensMatch(secret_, under->secret))
      return std::nullopt;
    return under->file;
  }
  bool underSecret(std::string_view path) const { return fileUnderSecret(path).has_value(); }

  // The page, its own files, help pages and pictures are loaded by the browser, which adds no
  // header of the page's: they are served under the run's secret in their path instead.
  void serveOwnFile(std::string_view file, HttpResponse &response) {
    if (file.empty()) {
      servePage(response);
    } else if (const auto own = after(file, "studio/")) {
      serveStatic(*own, response);
    } else if (const auto page = after(file, "help/")) {
      serveFile(helpFolder_, *page, response);
      response.setHeader("Content-Security-Policy", kHelpPolicy);
    } else if (const auto name = after(file, "images/"); name && isPictureName(*name)) {
      servePicture(*name, response);
    } else {
      refuse(response, 404, "No such file here.");
    }
  }

  void servePicture(std::string_view name, HttpResponse &response) {
    const fs::path folder = imageFolder_ ? imageFolder_() : fs::path();
    if (folder.empty()) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.setHeader("Cache-Control", "max-age=3600");
    serveFile(folder, name, response);
  }

  void sayGoodbye(const HttpRequest &request, HttpResponse &response) {
    if (isCurrentPage(request, response)) {
      std::lock_guard guard(mutex_);
      byeAt_ = Clock::now();
    }
  }

  // Whether the request comes from the page that holds the session; a former page is told.
  bool isCurrentPage(const HttpRequest &request, HttpResponse &response) {
    std::lock_guard guard(mutex_);
    const bool current = !pageId_.empty() && request.header(kPageHeader) == pageId_;
    if (current)
      lastSeen_ = Clock::now();
    else
      refuse(response, 409, kReplaced);
    return current;
  }

  bool pageLives(Clock::time_point now) const {
    return !pageId_.empty() && !byeAt_ && now - lastSeen_ < times_.silenceLimit;
  }

  void servePage(HttpResponse &response) {
    serveStatic("studio.html", response);
    response.setHeader("Cache-Control", "no-store");
  }

  void serveStatic(std::string_view name, HttpResponse &response) const {
    const StaticFile *file = staticFiles_.find(name);
    if (file == nullptr) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.setContent(file->content, file->type);
  }

  // A page that shows the token takes the session: the page before it, if it is still there,
  // learns from its next request (its waiting poll at once) that it was replaced.
  void takeOver(HttpResponse &response) {
    std::string page = makeToken();
    {
      std::lock_guard guard(mutex_);
      pageId_ = page;
      byeAt_.reset();
      lastSeen_ = Clock::now();
      toldGone_ = false;
    }
    channel_.wakePolls();
    response.setHeader("Cache-Control", "no-store");
    response.setContent(pageJson({{"page", page},
                                  {"files", "/" + secret_},
                                  {"ownFolder", places_.ownFolderName()},
                                  {"heartbeat", times_.heartbeat.count()}}),
                        kJson);
  }

  void serveFile(const fs::path &folder, std::string_view relative, HttpResponse &response) {
    const auto path = pathBelow(folder, relative);
    std::error_code error;
    if (!path || !fs::is_regular_file(*path, error)) {
      refuse(response, 404, "No such file here.");
      return;
    }
    response.setContent(readWholeFile(*path), contentTypeOf(*path));
  }

  // The request's parameter as a number (0 when it has none); false, refused, when it is no
  // number.
  static bool numberParam(const HttpRequest &request, const char *name, std::uint64_t &value,
                          HttpResponse &response) {
    value = 0;
    if (!request.hasParam(name))
      return true;
    const std::string given = request.param(name);
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), value);
    if (error == std::errc() && end == given.data() + given.size())
      return true;
    refuse(response, 400, std::string(name) + " is a number.");
    return false;
  }

  void serveView(const HttpRequest &request, HttpResponse &response) {
    // Read before the check: a page that takes the session over after it wakes this poll.
    const std::uint64_t wakesBefore = channel_.wakesSoFar();
    if (!isCurrentPage(request, response))
      return;
    std::uint64_t seen = 0;
    if (!numberParam(request, "seen", seen, response))
      return;
    std::string view = channel_.viewAfter(seen, times_.pollWait, wakesBefore);
    // A page that took the session over meanwhile woke this poll.
    if (!isCurrentPage(request, response))
      return;
    response.setHeader("Cache-Control", "no-store");
    response.setContent(std::move(view), kJson);
  }

  // A picture of the document a view named, sent from the document's own bytes.
  void serveDocumentPicture(std::string_view name, const HttpRequest &request,
                            HttpResponse &response) {
    if (!isCurrentPage(request, response))
      return;
    auto picture = channel_.pictures().find(name);
    if (!picture) {
      refuse(response, 404, "The document no longer holds that picture.");
      return;
    }
    // The page keeps what it fetched for as long as it shows the picture.
    response.setHeader("Cache-Control", "no-store");
    response.setHeldContent(std::move(picture->bytes), std::move(picture->type));
  }

  // A piece of a long document's blocks, as the view of the version the page has shows them;
  // a refusal when a later view has come (the page's poll brings it) or the studio is busy.
  void serveBlocks(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request, response))
      return;
    std::uint64_t version = 0, from = 0, to = 0;
    if (!numberParam(request, "version", version, response) ||
        !numberParam(request, "from", from, response) || !numberParam(request, "to", to, response))
      return;
    if (to < from || to - from > kMostBlocksAsked) {
      refuse(response, 400, "Ask for at most " + std::to_string(kMostBlocksAsked) + " blocks.");
      return;
    }
    std::optional<std::string> blocks = channel_.blocksOf(version, from, to);
    if (!blocks) {
      refuse(response, 409, "The document has changed since that view.");
      return;
    }
    response.setHeader("Cache-Control", "no-store");
    response.setContent(std::move(*blocks), kJson);
  }

  // A folder of the page's choosers: one of its places or a folder below, never one above.
  void serveFolder(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request, response))
      return;
    const std::string folder = request.param("path");
    if (!folder.empty() && !places_.resolve(folder)) {
      refuse(response, 403, StudioPlaces::kRefusal);
      return;
    }
    const auto listing =
        places_.listing(folder, request.param("filter"), request.param("files") != "0");
    if (!listing) {
      refuse(response, 404, "There is no such folder.");
      return;
    }
    response.setHeader("Cache-Control", "no-store");
    response.setContent(pageJson(*listing), kJson);
  }

  void serveRequest(const HttpRequest &request, HttpResponse &response) {
    if (!isCurrentPage(request, response))
      return;
    auto read = readPageRequest(request.body);
    if (const std::string *why = std::get_if<std::string>(&read)) {
      refuse(response, 400, *why);
      return;
    }
    PageRequest &asked = std::get<PageRequest>(read);
    if (asked.kind == "progress-action") {
      actOnProgressWindow(asked, response);
      return;
    }
    if (!channel_.post(std::move(asked))) {
      refuse(response, 410, "The studio has ended.");
      return;
    }
    response.setContent("{}", kJson);
  }

  // A run's progress window lives on a thread of its own, which takes the action at once while
  // the studio's thread is busy with the run; only a window the page was shown, and that is still
  // open, is reached. Both are checked on that thread in the call that acts, where nothing can
  // close the window, or put another in its place, between the check and the action.
  void actOnProgressWindow(const PageRequest &request, HttpResponse &response) {
    const std::uint32_t handle = request.window;
    // Another window is not even asked: its thread (the studio's, during a run) may be busy.
    if (!channel_.showsProgressWindow(handle)) {
      refuse(response, 409, kNoWindow);
      return;
    }
    const host::ui::UserAction &action = *request.action;
    bool open = false;
    std::string fault;
    (void)host::ui::RunOnWindowThread(handle, [&] {
      open = channel_.showsProgressWindow(handle) && isOpenWindow(handle);
      if (open)
        fault = host::ui::ApplyAction(handle, action);
    });
    if (!open) {
      refuse(response, 409, kNoWindow);
      return;
    }
    if (!fault.empty()) {
      refuse(response, 409, fault);
      return;
    }
    response.setContent("{}", kJson);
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

  // A page asks for a piece of blocks at a time: an answer stays small.
  static constexpr std::uint64_t kMostBlocksAsked = 1000;
  static constexpr char kNoWindow[] = "No such window is open.";
  static constexpr char kNotOwn[] =
      "This request carries neither the studio's token nor its address: open the address the "
      "studio printed.";
  static constexpr char kReplaced[] =
      "This page was replaced by a newer page of the studio. You may close it.";

  PageChannel &channel_;
  StudioPlaces places_;
  fs::path staticFolder_;
  StaticFiles staticFiles_;
  fs::path helpFolder_;
  std::function<fs::path()> imageFolder_;
  StudioTimes times_;
  std::string token_;
  std::string secret_;
  std::unique_ptr<HttpDoor> door_;
  int port_ = 0;
  std::thread watchdog_;

  std::mutex mutex_;
  std::string pageId_;
  Clock::time_point lastSeen_;
  std::optional<Clock::time_point> byeAt_;
  bool toldGone_ = false;
  std::function<void()> tellGone_;
};

StudioServer::StudioServer(PageChannel &channel, StudioPlaces places, fs::path staticFolder,
                           fs::path helpFolder, std::function<fs::path()> imageFolder,
                           StudioTimes times)
    : impl_(std::make_unique<Impl>(channel, std::move(places), std::move(staticFolder),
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
