// The answer format as both sides write and read it: the header codec and the library's
// response buffer.
#include "kivo/domains/query_response.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the answer format from both ends: the fixed header that writeResponseHeader writes and
// readResponseHeader parses, and the QueryResponse buffer that gathers the body. The header()
// helper returns what the writer produced, for comparison with literal text. The later tests fill
// a response and then send it out by either way, through the query arguments with hand() or to
// standard output with write(), where header and body have to agree on the length.
std::string header(int failure, int length) {
  char buffer[kResponseHeaderBuffer];
  // Filled with a visible character, so a byte the writer leaves out, or a missing zero at the
  // end, shows in the comparison.
  std::memset(buffer, '#', sizeof buffer);
  writeResponseHeader(failure, length, buffer);
  EXPECT_EQ(buffer[kResponseHeaderSize], '\0');
  return std::string(buffer, kResponseHeaderSize);
}

TEST(ResponseHeader, IsTheStatusWordABlankAndTheLengthInSevenColumns) {
  EXPECT_EQ(header(0, 1), "Success       1\n");
  EXPECT_EQ(header(1, 42), "Failure      42\n");
  // Seven digits fill the field completely, leaving just the one blank after the word.
  EXPECT_EQ(header(0, 9999999), "Success 9999999\n");
  // A length the field cannot hold is written as one every reader refuses.
  EXPECT_EQ(header(0, 10000000), "Success       0\n");
  EXPECT_EQ(header(0, -3), "Success       0\n");
}

TEST(ResponseHeader, ReadsOnlyLengthsFromOneToTheFieldsMaximum) {
  struct Case {
    const char *text;
    bool correct;
    int failure;
    int length;
  };
  const Case cases[] = {
      {"Success       5\n", true, 0, 5},
      {"Failure      12\n", true, 1, 12},
      {"Perhaps       3\n", true, 1, 3}, // any word but Success is a failure
      {"Success 9999999\n", true, 0, 9999999},
      {"Success       0\n", false, 0, 0},
      {"Success      -5\n", false, 0, 0},
      {"Success     abc\n", false, 0, 0},
      {"Success        \n", false, 0, 0},
      {"Success 12345678", false, 0, 0},
      {"Success 99999999999999999999", false, 0, 0},
  };
  for (const Case &test : cases) {
    // Larger than a header and zeroed: the row with twenty digits still fits and ends in a zero
    // byte.
    char buffer[kResponseHeaderBuffer + 16] = {};
    std::memcpy(buffer, test.text, std::strlen(test.text));
    // Neither -1 is a legal result, so a value the reader forgets to set is noticed.
    int failure = -1;
    int length = -1;
    EXPECT_EQ(readResponseHeader(failure, length, buffer), test.correct) << test.text;
    // For a refused header the last two columns of the table are fillers and are not compared.
    if (test.correct) {
      EXPECT_EQ(failure, test.failure) << test.text;
      EXPECT_EQ(length, test.length) << test.text;
    }
  }
}

TEST(QueryResponse, BuildsResultLinesAndTurnsIntoAFailureAtTheFirstError) {
  QueryResponse response;
  EXPECT_STREQ(response.getText(), "");
  response.appendResult("Customer\\1");
  // A line end is added just where it is missing, so this line does not get a second one.
  response.appendResult("Customer\\2\n");
  EXPECT_STREQ(response.getText(), "Customer\\1\nCustomer\\2\n");
  EXPECT_FALSE(response.isFailure());

  // The first error throws away the two results gathered so far, and from then on results are
  // ignored while errors still add lines. The empty error adds a bare newline: 13 characters and 2
  // line ends make the 15 below.
  response.appendError("no such order");
  response.appendResult("ignored once failed");
  response.appendError("");
  EXPECT_TRUE(response.isFailure());
  EXPECT_STREQ(response.getText(), "no such order\n\n");
  EXPECT_EQ(response.getLength(), 15);
}

TEST(QueryResponse, GrowsKeepingItsTextAndLengthensWithZeroBytes) {
  QueryResponse response;
  response.append("abc");
  // The second argument keeps the text while growing; the call with 0 further down drops it and
  // resets the length. The capacity comes out 128 above the 1000 asked for.
  response.reserve(1000, 1);
  EXPECT_EQ(response.getCapacity(), 1128);
  EXPECT_STREQ(response.getText(), "abc");
  response.setLength(8, 1);
  ASSERT_EQ(response.getLength(), 8);
  EXPECT_EQ(std::string(response.getText(), 8), std::string("abc\0\0\0\0\0", 8));
  response.setLength(2, 1); // raise never shortens
  EXPECT_EQ(response.getLength(), 8);
  response.reserve(5000, 0);
  EXPECT_EQ(response.getLength(), 0);
  // A null text is accepted and adds nothing.
  response.append(nullptr);
  EXPECT_STREQ(response.getText(), "");
}

TEST(QueryResponse, CopiesCompareByFlagLengthAndText) {
  QueryResponse first;
  first.appendResult("Part\\BIKE-1");
  QueryResponse copy(first);
  EXPECT_EQ(copy, first);
  // Text and length are still equal here, so the flag alone makes the two differ.
  copy.setFailure(1);
  EXPECT_NE(copy, first);
  QueryResponse assigned;
  assigned.appendError("old");
  // Assignment replaces the old error text and clears the failure flag with it.
  assigned = first;
  EXPECT_EQ(assigned, first);
  EXPECT_STREQ(assigned.getText(), "Part\\BIKE-1\n");
}

TEST(QueryResponse, HandsTheAnswerThroughTheQueryArguments) {
  // Nothing appended answers an empty line: an empty value, and no schema extension.
  QueryResponse empty;
  char buffer[kResponseHeaderBuffer];
  const char *data = nullptr;
  int length = 0;
  empty.hand(buffer, &data, &length);
  EXPECT_STREQ(buffer, "Success       1\n");
  EXPECT_EQ(std::string(data, length), "\n");

  QueryResponse failure;
  failure.appendError("The shop has no Customer 7.");
  failure.hand(buffer, &data, &length);
  // The sentence has 27 characters, and its line end makes 28.
  EXPECT_STREQ(buffer, "Failure      28\n");
  EXPECT_EQ(std::string(data, length), "The shop has no Customer 7.\n");
}

TEST(QueryResponse, WritesHeaderAndBodyToStandardOutput) {
  QueryResponse response;
  response.append("Store\\main");
  testing::internal::CaptureStdout();
  response.write();
  // append() adds no line end, so the body is closed on the way out: 10 characters and a newline
  // give the announced 11.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Success      11\nStore\\main\n");
}

} // namespace
