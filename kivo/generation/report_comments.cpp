// The commands the report carries as comments: a new region's LINK and ENDLINK pasted in, the
// comments of copied regions renamed after their objects, and the report's links finished once it
// is written.
#include "kivo/generation/generator.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/services/selection_helpers.h"
#include "kivo/word/services/view_savers.h"

#include <algorithm>
#include <vector>

void KivoGeneratorCore::pasteRegionMarker(int templatePosition, const char *initials,
                                          const KivoString &image) {
  if (!ensureReport()) {
    return;
  }
  KivoStatus status;
  selectRange(status, templatePosition, templatePosition + 1);
  copySelectionToClipboard();
  steps_->activateReport(status);
  pasteClipboard();
  setCommentBeforeSelection(KivoString(initials), image);
  steps_->activateTemplate();
}

void KivoGeneratorCore::renameComments(int from, int to, const std::vector<KivoString> &texts,
                                       bool alignLast) {
  using namespace host::word::automation;
  const auto comments = getRangeComments(from, to);
  if (!comments) {
    return;
  }
  const LONG count = wordGet(comments, &Comments::get_Count);
  const LONG given = static_cast<LONG>(texts.size());
  const LONG first = alignLast ? std::max<LONG>(1, count - given + 1) : 1;
  for (LONG i = first; i <= count && i - first < given; ++i) {
    ComPtr<Comment> comment = wordGet(comments, &Comments::Item, i);
    const LONG text = alignLast ? given - (count - i) - 1 : i - 1;
    wordCall(wordGet(comment, &Comment::get_Range), &Range::put_Text,
             kivo_automation::toBstr(texts[static_cast<std::size_t>(text)]).get());
  }
}

int KivoGeneratorCore::reportCommentCount(int from, int to) {
  const auto comments = getRangeComments(from, to);
  return comments
             ? static_cast<int>(wordGet(comments, &host::word::automation::Comments::get_Count))
             : 0;
}

void KivoGeneratorCore::renameCopiedComments(int from, int to, KivoMarker *fromMarker,
                                             bool forward) {
  KivoStatus status;
  steps_->activateReport(status);
  int count = reportCommentCount(from, to);
  std::vector<KivoString> texts;
  markers_->setCurrent(fromMarker);
  for (KivoMarker *m = fromMarker; count > 0 && !m->isEmpty();
       m = forward ? &markers_->next() : &markers_->previous(), --count) {
    texts.insert(forward ? texts.end() : texts.begin(), m->getText());
  }
  markers_->setCurrent(fromMarker);
  renameComments(from, to, texts, !forward);
  steps_->activateTemplate();
}

void KivoGeneratorCore::finishReportLinks() {
  using namespace host::word::automation;
  if (areFieldCodesShown() != 0) {
    setFieldCodesShown(0);
  }
  // One walk over the report's comments in step with the list: each new region's copied REPEAT
  // comment is the next one whose text is a REPEAT's. The regions named as they were made are
  // passed over, and the comments are asked for only when one is left.
  ComPtr<Comments> comments;
  LONG count = -1;
  LONG next = 1;
  auto named = namedRegions_.cbegin();
  std::vector<const KivoMarker *> open;
  markers_->reset();
  for (KivoMarker *m = &markers_->current(); !m->isEmpty(); m = &markers_->next()) {
    if (isCancelled()) {
      return;
    }
    if (!m->isLink() || m->getMarked()) {
      continue;
    }
    if (!open.empty() && *open.back() == *m) {
      open.pop_back();
      continue;
    }
    open.push_back(m);
    if (named != namedRegions_.cend() && *named == m) {
      ++named;
      continue;
    }
    if (count < 0) {
      comments = getActiveDocumentComments();
      count = comments ? wordGet(comments, &Comments::get_Count) : 0;
    }
    while (next <= count) {
      ComPtr<Range> text = wordGet(wordGet(comments, &Comments::Item, next++), &Comment::get_Range);
      const std::u16string current = wordGet(text, &Range::get_Text);
      if (!current.empty() && (current[0] == u'R' || current[0] == u'Q')) {
        wordCall(text, &Range::put_Text, kivo_automation::toBstr(m->getText()).get());
        break;
      }
    }
  }
}
