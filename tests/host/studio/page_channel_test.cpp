// A page's poll and the page that takes the session over: the poll learns of the takeover however
// the two interleave.
#include "host/studio/page_channel.h"

#include <gtest/gtest.h>

#include <chrono>

namespace host::studio {
namespace {

// The server reads the wakes, checks the poll's page, then waits. A takeover between the check
// and the wait must still end the wait at once; an hour's wait would hold the former page (and
// the studio's end) that long.
TEST(PageChannelTest, APollWokenBetweenItsPagesCheckAndItsWaitReturnsAtOnce) {
  PageChannel channel;
  const std::uint64_t wakesBefore = channel.wakesSoFar();
  channel.wakePolls();
  // Nothing was published yet: the view is empty.
  EXPECT_EQ(channel.viewAfter(0, std::chrono::hours(1), wakesBefore), "{}");
}

} // namespace
} // namespace host::studio
