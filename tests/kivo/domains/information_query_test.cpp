// The query protocol end to end: request lines to the real Shop library and to libraries that
// break the protocol, through the system's side of it.
#include "domain_home_fixture.h"

#include "kivo/domains/information_query.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"

#include <gtest/gtest.h>

#include <string>

namespace kivo_test {
namespace {

using InformationQueryTest = DomainHomeTest;

// Sends request lines through KivoInformationQuery::makeQuery and compares the status and the
// answer that come back. The ask() helper gives each request a fresh status and response, so one
// failure cannot hold back the next request. The Shop library shows the normal course, the hostile
// library shows answers that bend or break the format, and further names stand for libraries that
// cannot answer. Loaded libraries stay in a table for the life of the process, so tests share its
// rows, and the test that fills the table does so in a child process.
struct Answer {
  KivoStatus status;
  QueryResponse response;
  // The length is passed explicitly because an answer may hold zero bytes, at which a plain
  // conversion from the text pointer would stop.
  std::string body() const { return std::string(response.getText(), response.getLength()); }
};

Answer ask(const std::string &domain, const std::string &request) {
  Answer answer;
  KivoInformationQuery::makeQuery(KivoString(domain), KivoString(request), answer.response,
                                  answer.status);
  return answer;
}

TEST_F(InformationQueryTest, TheShopLibraryAnswersEveryKindOfRequest) {
  struct Case {
    const char *request;
    const char *body;
  };
  // The rows run in this order against one library that keeps its state: #Connect# comes first,
  // and the last row follows #Clean#. Requests with and without a closing newline are mixed on
  // purpose. Two key values are joined by a dot, so 101 and 2 give OrderLine\101.2, and
  // #Decompose# splits them into lines again. An answer with nothing to say is a single newline,
  // not an empty body.
  const Case cases[] = {
      {"#Connect# Store", "Store\\main\n"},
      {"#Construct# Customer 2\n", "Customer\\2\n"},
      {"#Construct# OrderLine 101 2", "OrderLine\\101.2\n"},
      {"#GetClass# Part\\BIKE-1 Part", "Assembly\n"},
      {"#GetClass# Part\\BELL-1 Part", "Part\n"},
      {"#Decompose# OrderLine\\101.2 OrderLine", "101\n2\n"},
      {"Name Customer\\2", "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\n"},
      {"Name Customer\\3", "Bob \"The Builder\" Brown\n"},
      {"Orders Customer\\1", "Order\\101\nOrder\\102\n"},
      {"Orders Customer\\3", "\n"},
      {"Customer Order\\103", "Customer\\2\n"},
      {"Total Order\\101", "911.00\n"},
      {"SubParts Part\\BIKE-1", "Part\\FRAME-1\nPart\\WHEEL-1\n"},
      {"Assembly Part\\BIKE-1", "\n"},
      {"#GetSelected#", "Customer\\2\nPart\\WHEEL-1\n"},
      {"#GetSchema# Store", "\n"},
      {"#Display# Customer\\1 Customer", "\n"},
      {"#Refresh#", "\n"},
      {"#Clean#", "\n"},
      {"Name Customer\\1", "Ann Archer\n"}, // the data file opens again after the clean
  };
  for (const Case &test : cases) {
    const Answer answer = ask("Shop", test.request);
    // A good answer has to show in two places: the status that makeQuery sets and the failure flag
    // of the response itself.
    EXPECT_TRUE(answer.status.isOk()) << test.request << ": " << answer.status.getMessage();
    EXPECT_FALSE(answer.response.isFailure()) << test.request;
    EXPECT_EQ(answer.body(), test.body) << test.request;
  }
}

TEST_F(InformationQueryTest, ArgumentsWithBlanksQuotesAndNonAsciiArriveWhole) {
  // A data file whose path holds a blank, a quote and non-ASCII letters, escaped as the system
  // escapes argument values.
  const std::string data = copyShopData("caf\xC3\xA9 \"shop\"");
  const KivoString escaped = escapeArgumentString(KivoString(data));
  // Blanks separate the arguments of a request line, so an unescaped path with a blank would
  // arrive as two arguments.
  EXPECT_EQ(escaped.str().find(' '), std::string::npos);
  // The opened file stays open beyond this request: the two requests that follow use it without
  // naming it, and the test ends by connecting to the usual data again for the tests after it.
  const Answer opened = ask("Shop", "#Connect# Store " + escaped.str());
  ASSERT_TRUE(opened.status.isOk()) << opened.status.getMessage();
  const Answer decomposed = ask("Shop", "#Decompose# Store\\main Store");
  // The library answers the path in escaped form, so it is unescaped before it is compared; the
  // newline is the answer's line end.
  EXPECT_EQ(unescape(KivoString(decomposed.body())).str(), data + "\n");
  const Answer picture = ask("Shop", "Picture Part\\BELL-1  <UNDEFINED> png 0 0 0");
  // The file name is the first word of the answer. Cutting at the first blank works because the
  // blank within the path itself is escaped.
  EXPECT_EQ(picture.body().substr(0, picture.body().find(' ')),
            escapeArgumentString(KivoString(std::filesystem::path(data).parent_path().string() +
                                            "/pictures/bell.png"))
                .str());
  EXPECT_TRUE(ask("Shop", "#Connect# Store").status.isOk());
}

TEST_F(InformationQueryTest, FailureAnswersBecomeTheStatusMessage) {
  const Answer missing = ask("Shop", "#Construct# Customer 99");
  // This code marks a failure that the library itself answered; a library that could not be loaded
  // or lacks its entry gives kQueryLibraryCode instead.
  EXPECT_EQ(missing.status.getCode(), kQueryAnswerCode);
  EXPECT_EQ(missing.status.getMessage(), KivoString("The shop has no Customer 99."));
  // The failure is not moved into the status but copied there: the response keeps its flag.
  EXPECT_TRUE(missing.response.isFailure());

  // The line end that closes the last line is the answer's, not the message's.
  const Answer twoLines = ask("Hostile", "failure");
  EXPECT_EQ(twoLines.status.getMessage(), KivoString("first problem\nsecond problem"));
  // Any status word but Success makes a failure.
  const Answer odd = ask("Hostile", "odd-status");
  EXPECT_EQ(odd.status.getCode(), kQueryAnswerCode);
  EXPECT_EQ(odd.status.getMessage(), KivoString("not sure"));
}

TEST_F(InformationQueryTest, ARequestEndsWithOneNewline) {
  // The hostile library's echo returns the request line as it received it, so the body shows what
  // makeQuery really sent.
  EXPECT_EQ(ask("Hostile", "echo this").body(), "echo this\n");
  EXPECT_EQ(ask("Hostile", "echo this\n").body(), "echo this\n");
  // A newline anywhere counts: nothing is added.
  EXPECT_EQ(ask("Hostile", "echo\nthis").body(), "echo\nthis");
}

TEST_F(InformationQueryTest, AnswersAreReadOnlyAsFarAsTheLibraryDeliveredThem) {
  struct Case {
    const char *request;
    std::string body;
  };
  // The announced length decides the size of the answer, and positions the library did not deliver
  // read as zero: "lie-long" delivers 5 letters of an announced 100, which leaves 95 zero bytes.
  // "lie-short" is cut at the 3 bytes it announced. The last two rows have 9999999 bytes, the most
  // that seven digits can express; "announce-maximum" delivers one of them.
  const Case cases[] = {
      {"lie-long", std::string("abcde") + std::string(95, '\0')},
      {"lie-short", "abc"},
      {"no-body", std::string(10, '\0')},
      {"negative-delivery", std::string(2, '\0')},
      {"zero-inside", std::string("ab\0\0\0\0", 6)},
      {"ten-megabytes", std::string(9999999, 'm')},
      {"announce-maximum", "y" + std::string(9999998, '\0')},
  };
  for (const Case &test : cases) {
    const Answer answer = ask("Hostile", test.request);
    EXPECT_TRUE(answer.status.isOk()) << test.request << ": " << answer.status.getMessage();
    EXPECT_EQ(answer.response.getLength(), static_cast<int>(test.body.size())) << test.request;
    // Compared as a plain truth value, since a failed EXPECT_EQ would print both bodies, up to ten
    // million bytes each.
    EXPECT_TRUE(answer.body() == test.body) << test.request;
  }
}

TEST_F(InformationQueryTest, IncorrectHeadersAreRefusedWithTheirTextQuoted) {
  struct Case {
    const char *request;
    std::string quoted;
  };
  // The word and its blank take 8 characters and the length takes 7, with the newline as the
  // sixteenth. In "Success 12345678" an eighth digit sits where the newline belongs, so the header
  // is refused although the digits form a number.
  const Case cases[] = {
      {"zero-length", "Success       0\n"},
      {"negative-length", "Success      -5\n"},
      {"junk-length", "Success     abc\n"},
      {"oversized-length", "Success 12345678"},
      // Without its zero byte the header is read within its 20 bytes.
      {"no-terminator", std::string(20, 'S')},
  };
  for (const Case &test : cases) {
    Answer answer;
    // The answer is assigned inside the captured block, because the log line is written during the
    // request.
    const std::string log = stderrOf([&] { answer = ask("Hostile", test.request); });
    EXPECT_EQ(answer.status.getCode(), kQueryAnswerCode) << test.request;
    const std::string message = "The information source Hostile returned an incorrect response "
                                "header - \"" +
                                test.quoted + "\", check domain executable for extraneous output";
    EXPECT_EQ(answer.status.getMessage().str(), message) << test.request;
    // The log repeats the status message and adds the request, which the status itself does not
    // carry.
    EXPECT_EQ(log, "*** KivoInformationQuery::makeQuery: Error reading from domain Hostile: "
                   "query => \"" +
                       std::string(test.request) + "\", status => " + message + "\n");
    // With no usable length the body cannot be delimited, so the response stays empty.
    EXPECT_EQ(answer.response.getLength(), 0);
  }
}

TEST_F(InformationQueryTest, LibrariesThatCannotAnswerFailWithTheirOwnMessages) {
  // This library loads but has no Query entry, and nothing is captured because the test expects no
  // particular log for it.
  const Answer noEntry = ask("NoQuery", "anything");
  EXPECT_EQ(noEntry.status, KivoStatus(kQueryLibraryCode, loadString(40355, "NoQuery")));

  Answer broken;
  // This has to be the first request for Broken in the process, as a later one gets the shorter
  // message checked below.
  const std::string log = stderrOf([&] { broken = ask("Broken", "anything"); });
  const std::string folder = (home_.path() / "domains").string();
  EXPECT_EQ(broken.status,
            KivoStatus(kQueryLibraryCode, loadString(40250, "Broken.so", KivoString(folder))));
  EXPECT_EQ(log, "*** KivoInformationQuery::makeQuery: " + broken.status.getMessage().str() + "\n");
  // A library that failed to load is not tried again.
  EXPECT_EQ(ask("Broken", "anything").status,
            KivoStatus(kQueryLibraryCode, loadString(40355, "Broken")));

  Answer missing;
  const std::string missingLog = stderrOf([&] { missing = ask("Nowhere", "anything"); });
  // A file that is absent has a message of its own, 40249, distinct from 40250 for a file that is
  // there but does not load.
  EXPECT_EQ(missing.status,
            KivoStatus(kQueryLibraryCode, loadString(40249, "Nowhere.so", KivoString(folder))));
  EXPECT_EQ(missingLog,
            "*** KivoInformationQuery::makeQuery: " + missing.status.getMessage().str() + "\n");
}

TEST_F(InformationQueryTest, LibraryNamesIgnoreCaseButRowsKeepTheCallersName) {
  EXPECT_EQ(ask("hostile", "echo lower").body(), "echo lower\n");
  EXPECT_EQ(ask("HOSTILE", "echo upper").body(), "echo upper\n");
  KivoStatus status;
  EXPECT_EQ(KivoInformationQuery::callDomainLibrary("HOSTILE", status).name, KivoString("HOSTILE"));
  // The addresses are compared, not the contents: each spelling holds a row of its own although
  // both lead to the same library. A new spelling therefore uses up space in the table.
  EXPECT_NE(&KivoInformationQuery::callDomainLibrary("HOSTILE", status),
            &KivoInformationQuery::callDomainLibrary("hostile", status));
}

TEST_F(InformationQueryTest, AStatusThatAlreadyFailedSendsNothing) {
  Answer answer;
  answer.status = KivoStatus(63, KivoString("earlier failure"));
  // Had the request been sent, the echo would have filled the response; the length of zero and the
  // untouched code 63 show that makeQuery returned at once.
  KivoInformationQuery::makeQuery("Hostile", "echo never", answer.response, answer.status);
  EXPECT_EQ(answer.status, KivoStatus(63, KivoString("earlier failure")));
  EXPECT_EQ(answer.response.getLength(), 0);
}

TEST_F(InformationQueryTest, TheTableHoldsThirtyTwoLibraries) {
  // The table lives for the process, so a child fills it.
  EXPECT_EXIT(
      {
        // Case variants of one library name are distinct rows of one library file; they fill
        // whatever rows earlier tests of this process left free.
        KivoStatus status;
        std::string name;
        for (unsigned variant = 0; status.isOk() && variant < 128; ++variant) {
          // Each bit of the variant raises one letter: variant 5, binary 101, gives "HoStile".
          // Seven letters make 128 spellings, more than the table has rows, so the loop ends on a
          // refusal and not on its bound. Variant 0 is the plain name that is asked again at the
          // end.
          name = "hostile";
          for (std::size_t letter = 0; letter < name.size(); ++letter)
            if (variant & (1u << letter))
              name[letter] = static_cast<char>(std::toupper(name[letter]));
          // The first refusal ends the loop with the refused spelling still in name, which the
          // expected message then quotes.
          KivoInformationQuery::callDomainLibrary(KivoString(name), status);
        }
        const bool filled =
            status == KivoStatus(kQueryLibraryCode, loadString(40444, KivoString(name)));
        KivoStatus refused;
        KivoInformationQuery::callDomainLibrary("Never", refused);
        const bool newNameRefused =
            refused == KivoStatus(kQueryLibraryCode, loadString(40444, "Never"));
        const bool oldRowsWork = ask("hostile", "echo still").body() == "echo still\n";
        std::exit(filled && newNameRefused && oldRowsWork ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kivo_test
