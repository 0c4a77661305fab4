#include "kivo/generation/keyword_comments.h"

#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_utilities.h"
#include "kivo/generation/log_place.h"
#include "kivo/word/automation/automation_support.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"

#include "host/word/interfaces/word_calls.h"

#include <iostream>

using namespace kivo_automation;
using namespace host::word::automation;

namespace {

KivoString markOf(const KivoString &initials) {
  KivoString mark("[");
  mark += initials;
  mark += ']';
  return mark;
}

} // namespace

void warnKeywordCommentsWithoutCommand(Comments *comments) {
  if (comments == nullptr)
    return;
  const LONG count = wordGet(comments, &Comments::get_Count);
  for (LONG index = 1; index <= count; ++index) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, index);
    const KivoString initials = fromWord(wordGet(comment, &Comment::get_Initial));
    KivoString line;
    const KivoString keyword = toUpper(initials);
    if (hasKeywordInitials(markOf(initials))) {
      const KivoString text =
          fromWord(wordGet(wordGet(comment, &Comment::get_Range), &Range::get_Text));
      if (markerTextLetter(text) != 0)
        continue;
      line = loadString(kMsgKeywordCommentWithoutCommand, initials);
    } else if (hasKeywordInitials(markOf(keyword))) {
      line = loadString(kMsgKeywordInitialsInOtherCase, initials, keyword);
    } else {
      continue;
    }
    const LONG at = wordGet(wordGet(comment, &Comment::get_Reference), &Range::get_Start);
    line += describeLogPlace(static_cast<int>(at));
    std::cerr << "*** Warning: " << line.str() << std::endl;
  }
}
