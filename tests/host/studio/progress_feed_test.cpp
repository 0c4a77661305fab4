// How often a run's progress reaches the page: the first step of a run, then no oftener than the
// interval (set here: none, or an hour), a step shown at once, and the run's end.
#include "host/studio/progress_feed.h"

#include <gtest/gtest.h>

namespace host::studio {
namespace {

using namespace std::chrono_literals;

// The view a page's poll receives.
nlohmann::json viewOf(PageChannel &channel, std::uint64_t seen, std::chrono::milliseconds wait) {
  return nlohmann::json::parse(channel.viewAfter(seen, wait));
}

// The views published while the feed is shown a run of 1,000 steps and its end.
std::uint64_t viewsOfARun(std::chrono::milliseconds interval) {
  PageChannel channel;
  ProgressFeed feed(channel, interval);
  for (int step = 0; step < 1000; ++step)
    feed.show("record " + std::to_string(step), step / 10);
  const nlohmann::json during = viewOf(channel, 0, 0ms);
  EXPECT_EQ(during["progress"]["text"], interval == 0ms ? "record 999" : "record 0");
  feed.show("", -1);
  const nlohmann::json after = viewOf(channel, 0, 0ms);
  EXPECT_TRUE(after["progress"].is_null());
  return after["version"];
}

TEST(ProgressFeedTest, ARunIsShownAtItsFirstStepThenAtMostOnceAnInterval) {
  EXPECT_EQ(viewsOfARun(0ms), 1001u);
  EXPECT_EQ(viewsOfARun(1h), 2u);
}

// A step shown at once (the run held, its progress window up) is published whatever the interval.
TEST(ProgressFeedTest, AStepShownNowIsPublishedWithinTheInterval) {
  PageChannel channel;
  ProgressFeed feed(channel, 1h);
  feed.show("record 0", 0);
  feed.show("record 1", 0);
  feed.showNow("record 2", 1);
  const nlohmann::json view = viewOf(channel, 0, 0ms);
  EXPECT_EQ(view["progress"]["text"], "record 2");
  EXPECT_EQ(view["version"], 2u);
}

} // namespace
} // namespace host::studio
