// The real progress window, with what it was told kept for the test; it can press its own
// Cancel button at the n-th report, as a person would.
#pragma once

#include "host/ui/user.h"
#include "host/ui/user_action.h"
#include "kivo/edit/progress_window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kivo_test {

class WatchedProgress : public KivoWindowProgress {
public:
  // The reports so far, each text with its bar position.
  using Reports = std::vector<std::pair<std::string, int>>;

  WatchedProgress(Reports &reports, int cancelAt) : reports_(reports), cancelAt_(cancelAt) {}
  void start(KivoStatus &status) override {
    KivoWindowProgress::start(status);
    waitUntilIdle();
  }
  void report(const KivoString &text, KivoStatus &status, int position) override {
    reports_.emplace_back(text.str(), position);
    if (static_cast<int>(reports_.size()) == cancelAt_) {
      std::string error;
      EXPECT_EQ(host::ui::ApplyAction(getWindow(), *host::ui::parseUserAction("click 1501", error)),
                "");
    }
    KivoWindowProgress::report(text, status, position);
  }

private:
  Reports &reports_;
  int cancelAt_;
};

} // namespace kivo_test
