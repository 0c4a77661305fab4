// The real `kivo studio` started in a work folder of a test's world, and the page's requests to it
// on real sockets: the session taken as the page takes it, its views, its end.
#pragma once

#include "host/app/kivo_program.h"
#include "host/studio/http_client.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace kivo_test {

class KivoStudioTest : public KivoMenuTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the studio in the work folder, waits for its address and takes the session as the
  // page does.
  void startStudio(const std::map<std::string, std::string> &settings = {});

  std::string tokenHeader() const { return "X-Kivo-Token: " + token_ + "\r\n"; }
  std::string pageHeaders() const { return tokenHeader() + "X-Kivo-Page: " + page_ + "\r\n"; }

  host::studio::testing::Answer ask(const std::string &method, const std::string &target,
                                    const std::string &headers = {},
                                    const std::string &body = {}) const;
  // The page's action, answered.
  void act(const std::string &body);
  // The page's next view, once the studio has published one it has not seen.
  std::string nextView(host::studio::testing::Connection *connection = nullptr);
  // The view, whole, once one has served every action sent with act().
  std::string settledView();
  // The page says goodbye, then Ctrl-C ends the studio (with a page there, it would first ask
  // the page about unsaved documents).
  KivoRun endStudio();

  std::filesystem::path work_;
  pid_t child_ = 0;
  int port_ = 0;
  // The printed address's parts: the path under the run's secret ("/SECRET/") and the token.
  std::string pagePath_;
  std::string token_;
  std::string page_;
  std::uint64_t seen_ = 0;
  std::uint64_t acted_ = 0;
};

} // namespace kivo_test
