// The troubleshooting page quotes each message of the declared list as a run says it: its lead,
// taken from the resource library the program shows, up to its first sentence's or clause's end,
// and the words of its row where the list gives them.
#include "host/app/troubleshooting_messages.h"
#include "kivo/command/stored_form_words.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kivo_test {
namespace {

// The [strings] section of the resource library, its escapes read.
std::map<int, std::string> resourceStrings() {
  std::istringstream lines(readFile(std::string(KIVO_SOURCE_DIR) + "/home/domains/kivo.rsc"));
  std::map<int, std::string> strings;
  bool inStrings = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.front() == '[') {
      inStrings = line == "[strings]";
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (!inStrings || tab == std::string::npos)
      continue;
    std::string text;
    for (std::size_t at = tab + 1; at < line.size(); ++at) {
      if (line[at] == '\\' && at + 1 < line.size()) {
        const char escaped = line[++at];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
      } else {
        text += line[at];
      }
    }
    strings[std::stoi(line.substr(0, tab))] = text;
  }
  return strings;
}

// How a message starts, up to its first ". ", ": ", "; " or "? ", or whole.
std::string leadOf(const std::string &message) {
  for (std::size_t at = 0; at + 1 < message.size(); ++at)
    if (std::string(".:;?").find(message[at]) != std::string::npos && message[at + 1] == ' ')
      return message.substr(0, at + 1);
  return message;
}

// The lead as a pattern over the page's text: an insert (%1) stands for any text of a line, which
// the page writes as "..." or as an example; a full stop that ends it, for the colon a run puts
// there when the reason follows ("The OPEN command cannot be evaluated: ...").
std::regex leadPattern(const std::string &lead) {
  std::string pattern;
  for (std::size_t at = 0; at < lead.size(); ++at) {
    if (at + 1 == lead.size() && lead[at] == '.') {
      pattern += "[.:]";
      break;
    }
    if (lead[at] == '%' && at + 1 < lead.size() &&
        std::isdigit(static_cast<unsigned char>(lead[at + 1]))) {
      pattern += "[^\\n]+?";
      ++at;
    } else if (std::string("\\^$.|?*+()[]{}").find(lead[at]) != std::string::npos) {
      pattern += std::string("\\") + lead[at];
    } else {
      pattern += lead[at];
    }
  }
  return std::regex(pattern);
}

// The page as a reader sees its text: no markup, a line break for <br>, entities read.
std::string pageText(const std::string &html) {
  std::string text;
  for (std::size_t at = 0; at < html.size(); ++at) {
    if (html[at] == '<') {
      const std::size_t end = html.find('>', at);
      if (html.compare(at, 4, "<br>") == 0)
        text += '\n';
      at = end;
    } else if (html[at] == '&') {
      const std::size_t end = html.find(';', at);
      const std::string entity = html.substr(at + 1, end - at - 1);
      text += entity == "lt" ? "<" : entity == "gt" ? ">" : entity == "quot" ? "\"" : "&";
      at = end;
    } else {
      text += html[at];
    }
  }
  return text;
}

TEST(TroubleshootingPage, QuotesEveryMessageThatCanEndARunAndEveryNewOrChangedOne) {
  const std::map<int, std::string> strings = resourceStrings();
  const std::string html =
      readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html");
  const std::string page = pageText(html);
  for (const TroubleshootingMessage &message : kTroubleshootingMessages) {
    // The row's words, at the start of its cell or of a line in it.
    if (message.quoted != nullptr) {
      EXPECT_TRUE(html.find(std::string("<td>") + message.quoted) != std::string::npos ||
                  html.find(std::string("<br>\n") + message.quoted) != std::string::npos)
          << "the troubleshooting page's row of message " << message.id
          << " does not read: " << message.quoted;
    }
    const auto found = strings.find(message.id);
    if (found == strings.end()) {
      ADD_FAILURE() << "no message " << message.id;
      continue;
    }
    const std::string lead = leadOf(found->second);
    EXPECT_TRUE(std::regex_search(page, leadPattern(lead)))
        << "the troubleshooting page does not quote message " << message.id << ": " << lead;
  }
}

// Every message a command's text written wrong is told with (stored_form_words.h) has its row.
TEST(TroubleshootingPage, QuotesTheWordsOfEveryFailureOfACommandsText) {
  const std::map<int, std::string> strings = resourceStrings();
  const std::string page =
      pageText(readFile(std::string(KIVO_SOURCE_DIR) + "/home/help/troubleshooting.html"));
  std::vector<int> ids;
  for (const CodeWords &code : kCodeWords)
    ids.push_back(code.words);
  for (const TagWords &own : kTagWords)
    ids.push_back(own.words);
  for (const int id : ids) {
    const auto found = strings.find(id);
    if (found == strings.end()) {
      ADD_FAILURE() << "no message " << id;
      continue;
    }
    const std::string lead = leadOf(found->second);
    EXPECT_TRUE(std::regex_search(page, leadPattern(lead)))
        << "the troubleshooting page does not quote message " << id << ": " << lead;
  }
}

// The lead a row must quote, and what stands for an insert.
TEST(TroubleshootingPage, AMessagesLeadIsItsFirstClauseWithItsInsertsAsAnyText) {
  EXPECT_EQ(leadOf("The REPEAT cannot be evaluated: "), "The REPEAT cannot be evaluated:");
  EXPECT_EQ(leadOf("The REPEAT has no END."), "The REPEAT has no END.");
  EXPECT_EQ(leadOf("The run wrote messages to its log. Show the log?"),
            "The run wrote messages to its log.");
  const std::regex pattern = leadPattern(leadOf("The setting %1 is not set: set it."));
  EXPECT_TRUE(std::regex_search("x The setting ... is not set: y", pattern));
  EXPECT_TRUE(std::regex_search("The setting DATA is not set:", pattern));
  EXPECT_FALSE(std::regex_search("The setting is not set:", pattern));
  EXPECT_FALSE(std::regex_search("The setting DATA\nis not set:", pattern));
  const std::regex ended = leadPattern(leadOf("The OPEN command cannot be evaluated."));
  EXPECT_TRUE(std::regex_search("The OPEN command cannot be evaluated: The domain", ended));
  EXPECT_TRUE(std::regex_search("The OPEN command cannot be evaluated.", ended));
  EXPECT_FALSE(std::regex_search("The OPEN command cannot be evaluated", ended));
  EXPECT_EQ(pageText("<td>A &lt;B&gt; &quot;c&quot;<br>\nd</td>"), "A <B> \"c\"\n\nd");
}

} // namespace
} // namespace kivo_test
