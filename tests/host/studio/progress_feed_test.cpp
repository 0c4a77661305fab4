// How often a run's progress reaches the page: the first step of a run, then no oftener than the
// interval (set here: none, or an hour), a step shown at once, and the run's end with the view
// after it.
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
  EXPECT_TRUE(channel.holdsWork());
  // The end publishes no view of its own (the page would draw it and poll past it a moment before
  // the run's own view); the run holds no work any more, and the next view shows no progress.
  feed.show("", -1);
  EXPECT_FALSE(channel.holdsWork());
  EXPECT_EQ(viewOf(channel, 0, 0ms)["version"], during["version"]);
  EXPECT_TRUE(channel.post(PageRequest("menu")));
  (void)channel.publishAndTake(nlohmann::json::object());
  EXPECT_TRUE(viewOf(channel, 0, 0ms)["progress"].is_null());
  return during["version"];
}

TEST(ProgressFeedTest, ARunIsShownAtItsFirstStepThenAtMostOnceAnInterval) {
  EXPECT_EQ(viewsOfARun(0ms), 1000u);
  EXPECT_EQ(viewsOfARun(1h), 1u);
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
