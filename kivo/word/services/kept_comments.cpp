#include "kivo/word/services/kept_comments.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/comment_mark_reference.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace {

struct KeptComments {
  // Whose comments they are, and the content they were kept in.
  KivoString document;
  long long revision = -1;
  // In their marks' order, the document's from its first; none from the first change on.
  std::vector<KivoCommentMark> comments;
  // Where the first told change stood: every comment before it is kept.
  long changedFrom = std::numeric_limits<long>::max();
};

std::optional<KeptComments> kept;

} // namespace

void keepCommentsRead(std::vector<KivoCommentMark> comments) {
  kept = KeptComments{getActiveDocumentFullName(), activeDocumentContentRevision(),
                      std::move(comments)};
}

void forgetCommentsFrom(int position) {
  if (!kept) {
    return;
  }
  kept->revision = activeDocumentContentRevision();
  kept->changedFrom = std::min<long>(kept->changedFrom, position);
  const auto changed =
      std::find_if(kept->comments.begin(), kept->comments.end(),
                   [position](const KivoCommentMark &comment) { return comment.mark >= position; });
  kept->comments.erase(changed, kept->comments.end());
}

void stopKeepingComments() { kept.reset(); }

namespace {

bool keptIsTheDocuments() {
  return kept && kept->document == getActiveDocumentFullName() &&
         kept->revision == activeDocumentContentRevision();
}

} // namespace

std::vector<KivoCommentMark> takeCommentsOf(host::word::automation::Comments *comments, long start,
                                            long end) {
  if (!keptIsTheDocuments()) {
    kept.reset();
    return commentMarksOf(comments);
  }
  std::optional<KeptComments> taken = std::exchange(kept, std::nullopt);
  // Every kept comment stands before each change, so those of the range are the collection's
  // first ones, as they were read.
  std::vector<KivoCommentMark> read;
  for (KivoCommentMark &comment : taken->comments) {
    if (comment.mark >= start && comment.mark < end) {
      read.push_back(std::move(comment));
    }
  }
  std::vector<KivoCommentMark> rest = commentMarksOf(comments, static_cast<long>(read.size()) + 1);
  read.insert(read.end(), std::make_move_iterator(rest.begin()),
              std::make_move_iterator(rest.end()));
  return read;
}

std::optional<std::vector<KivoCommentMarkAt>> keptCommentMarksHolding(const KivoString &text,
                                                                      long start, long end) {
  if (!keptIsTheDocuments() || end > kept->changedFrom) {
    return std::nullopt;
  }
  std::vector<KivoCommentMarkAt> marks;
  for (std::size_t i = 0; i < kept->comments.size() && kept->comments[i].mark < end; ++i) {
    const KivoCommentMark &comment = kept->comments[i];
    if (comment.mark < start) {
      continue;
    }
    KivoString mark = commentMarkReference(comment.initials, static_cast<long>(i) + 1);
    if (mark.find(text.str()) >= 1) {
      marks.push_back({comment.mark, std::move(mark)});
    }
  }
  return marks;
}
