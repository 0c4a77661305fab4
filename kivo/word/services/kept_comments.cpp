#include "kivo/word/services/kept_comments.h"

#include "kivo/word/automation/active_document_facade.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

struct KeptComments {
  // Whose comments they are, and the content they were kept in.
  KivoString document;
  long long revision = -1;
  // In their marks' order; none from the first change on.
  std::vector<KivoCommentMark> comments;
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
  const auto changed =
      std::find_if(kept->comments.begin(), kept->comments.end(),
                   [position](const KivoCommentMark &comment) { return comment.mark >= position; });
  kept->comments.erase(changed, kept->comments.end());
}

void stopKeepingComments() { kept.reset(); }

std::vector<KivoCommentMark> takeCommentsOf(host::word::automation::Comments *comments, long start,
                                            long end) {
  std::optional<KeptComments> taken = std::exchange(kept, std::nullopt);
  if (!taken || taken->document != getActiveDocumentFullName() ||
      taken->revision != activeDocumentContentRevision()) {
    return commentMarksOf(comments);
  }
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
