#include "kivo/generation/keyword_comments.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/generation/log_place.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <vector>

namespace {

KivoString markOf(const KivoString &initials) {
  KivoString mark("[");
  mark += initials;
  mark += ']';
  return mark;
}

// The texts of the commands started before the comment read now whose END has not come yet, so
// that a command under initials that are no keyword is told the keyword it stands for: the END
// keyword where a start of the same text is still open, the start keyword otherwise.
class OpenCommands {
public:
  void note(const KivoString &keyword, const KivoString &text) {
    if (keyword.str().starts_with("END"))
      close(text);
    else if (keyword.str() != "OPEN")
      open_.push_back(text);
  }

  // Initials that begin with END are read as an END whether a start of the text is open or not.
  KivoString keywordFor(char letter, const KivoString &text, bool readAsEnd) {
    const int type = letter == 'L' ? kMarkerLink : markerTypeOfLetter(letter);
    if (type != kMarkerOpen && (close(text) || readAsEnd))
      return markerEndKeyword(type);
    if (type != kMarkerOpen)
      open_.push_back(text);
    return markerStartKeyword(type);
  }

private:
  bool close(const KivoString &text) {
    const auto started = std::find(open_.rbegin(), open_.rend(), text);
    if (started == open_.rend())
      return false;
    open_.erase(std::next(started).base());
    return true;
  }

  std::vector<KivoString> open_;
};

// How the text of a command of the type starts; empty for a link, whose text starts with its
// domain.
std::string_view commandStart(int type) {
  switch (type) {
  case kMarkerOpen:
    return "C:";
  case kMarkerDisplay:
    return "F:";
  case kMarkerRepeat:
    return "R:";
  case kMarkerMaster:
    return "M:";
  case kMarkerLimit:
    return "S:";
  default:
    return {};
  }
}

// Why a comment under a keyword's initials holds no command, where its text is a command's but
// for a blank before it, a small letter or another command letter: the fix, instead of the bare
// fact.
KivoString withoutCommandLine(const KivoString &initials, int type, const KivoString &text) {
  const std::string &chars = text.str();
  const std::size_t start = chars.find_first_not_of(" \t");
  if (start != 0 && start != std::string::npos) {
    const KivoString trimmed(std::string_view(chars).substr(start));
    if (markerTextLetter(trimmed) != 0)
      return loadString(kMsgCommandTextLeadingBlank, initials, KivoString(chars.substr(start, 2)));
  }
  if (!chars.empty() && std::islower(static_cast<unsigned char>(chars[0]))) {
    std::string capital = chars;
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(chars[0])));
    if (markerTextLetter(KivoString(capital)) != 0)
      return loadString(kMsgCommandTextSmallLetter, initials, KivoString(capital.substr(0, 2)));
  }
  const std::string_view head = commandStart(type);
  if (chars.size() >= 2 && std::isupper(static_cast<unsigned char>(chars[0])) && chars[1] == ':' &&
      !head.empty()) {
    KivoString told =
        loadString(kMsgCommandTextOtherLetter, initials, KivoString(chars.substr(0, 2)));
    told += ' ';
    told += loadString(kMsgCommandTextOtherLetterFix, KivoString(head));
    return told;
  }
  return loadString(kMsgKeywordCommentWithoutCommand, initials);
}

} // namespace

void warnKeywordCommentsWithoutCommand(const std::vector<KivoCommentMark> &comments) {
  OpenCommands commands;
  for (const KivoCommentMark &comment : comments) {
    const KivoString &initials = comment.initials;
    const KivoString &text = comment.text;
    const char letter = markerTextLetter(text);
    const bool keywordInitials = hasKeywordInitials(markOf(initials));
    // A report holds thousands of commands under their keywords, which tell nothing; keyword
    // initials are upper case already.
    if (keywordInitials && letter != 0) {
      commands.note(initials, text);
      continue;
    }
    // Initials a blank ends would read as the keyword they fail to be.
    const KivoString shown = quotedWhereBlankAtEnds(initials);
    const KivoString keyword = toUpper(initials);
    KivoString line;
    if (keywordInitials) {
      line = withoutCommandLine(shown, parseMarkerReference(markOf(initials)).type, text);
    } else if (hasKeywordInitials(markOf(keyword))) {
      if (letter != 0)
        commands.note(keyword, text);
      line = loadString(kMsgKeywordInitialsInOtherCase, shown, keyword);
    } else if (letter != 0 && !initials.isEmpty()) {
      const bool readAsEnd = parseMarkerReference(markOf(initials)).endFlag != 0;
      line = loadString(readAsEnd ? kMsgCommandUnderEndInitials : kMsgCommandUnderOtherInitials,
                        shown, commands.keywordFor(letter, text, readAsEnd));
    } else {
      continue;
    }
    line += describeLogPlace(static_cast<int>(comment.mark));
    std::cerr << "*** Warning: " << line.str() << std::endl;
  }
}
