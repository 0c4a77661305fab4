#include "kivo/word/services/word_marker.h"

#include "kivo/word/automation/comments_after_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/comment_insertion.h"
#include "kivo/word/services/comment_stepping.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"

#include <iostream>
#include <optional>

KivoWordMarker::KivoWordMarker() = default;

KivoWordMarker::KivoWordMarker(KivoStatus &, int position, const KivoString &referenceText)
    : position_(position), referenceText_(referenceText) {
  const KivoMarkerReference read = parseMarkerReference(referenceText);
  type_ = read.type;
  endFlag_ = read.endFlag;
}

KivoWordMarker KivoWordMarker::readFromWord(KivoStatus &status, int position,
                                            const KivoString &referenceText) {
  KivoWordMarker marker(status, position, referenceText);
  if (marker.type_ <= kMarkerLink && !hasKeywordInitials(referenceText)) {
    const long insertionPoint = currentSelectionStart();
    if (markerTextLetter(marker.getAnnotationText(status)) == 0) {
      marker.type_ = kMarkerUnknown;
    }
    setSelectionRange(insertionPoint, insertionPoint);
  }
  return marker;
}

KivoWordMarker::KivoWordMarker(int position, int endFlag)
    : position_(position), type_(kMarkerSelection), endFlag_(endFlag) {}

KivoWordMarker::~KivoWordMarker() = default;

KivoString KivoWordMarker::getAnnotationText(KivoStatus &) {
  if (commentText_.isEmpty() && type_ != kMarkerSelection && position_ >= 0) {
    setSelectionRange(position_, position_ + 1);
    commentText_ = getSelectedCommentText();
    collapseSelectionToStart();
  }
  return commentText_;
}

void KivoWordMarker::setAnnotationText(KivoStatus &status, const KivoString &text) {
  if (text.isEmpty()) {
    return;
  }
  setCommentTextAt(status, position_, text);
  commentText_ = text;
}

int KivoWordMarker::moveNext(KivoStatus &status) { return stepTo(status, nextAnnotationMark); }

int KivoWordMarker::movePrevious(KivoStatus &status) { return stepTo(status, previousCommentMark); }

int KivoWordMarker::stepTo(KivoStatus &status, KivoWordMarker (*read)(KivoStatus &)) {
  setSelectionRange(position_, position_);
  KivoStatus stepped;
  KivoWordMarker found = read(stepped);
  status = okStatus();
  if (stepped.isError()) {
    clear();
    return 0;
  }
  *this = found;
  return 1;
}

int KivoWordMarker::findNextEndKeyword(KivoStatus &status) {
  return searchTo(status, findNextAnnotationMark, markerEndKeyword(type_));
}

int KivoWordMarker::findPreviousStartKeyword(KivoStatus &status) {
  return searchTo(status, findPreviousCommentMark, markerStartKeyword(type_));
}

int KivoWordMarker::searchTo(KivoStatus &status, bool (*search)(const KivoString &),
                             const KivoString &keyword) {
  setSelectionRange(position_, position_);
  if (search(keyword)) {
    *this = commentMarkAtSelection(status);
    return 1;
  }
  status = okStatus();
  clear();
  return 0;
}

KivoWordMarker KivoWordMarker::findPartnerByKeyword(KivoStatus &status) {
  if (endFlag_ == 0) {
    return findEndPartnerByKeyword(status);
  }
  if (endFlag_ == 1) {
    return findStartPartnerByKeyword(status);
  }
  status = KivoStatus(16, kMsgMarkerRoleUnknown);
  return KivoWordMarker();
}

KivoWordMarker KivoWordMarker::findEndPartnerByKeyword(KivoStatus &status) {
  return findPartner(status, 1);
}

KivoWordMarker KivoWordMarker::findStartPartnerByKeyword(KivoStatus &status) {
  return findPartner(status, -1);
}

namespace {

// The marks after a marker, in their order, for a search that takes only marks of one type. They
// are read from one list of the comments that follow, not stepped to one by one through the
// selection: a region of many rows holds thousands. A mark whose initials show it to be of
// another type is passed over as it is; any other is read as a step to it reads it, and leaves the
// selection on it as the step does.
class MarksAfter {
public:
  MarksAfter(int position, int type) : comments_(position), position_(position), type_(type) {}

  bool next(KivoStatus &status, KivoWordMarker &probe) {
    while (comments_.next()) {
      read_ = true;
      countPartnerSearchStep();
      const KivoString mark = comments_.mark();
      if (!mayBeOfType(mark)) {
        continue;
      }
      const long at = comments_.position();
      setSelectionRange(at, at);
      probe = KivoWordMarker::readFromWord(status, static_cast<int>(at), mark);
      status = okStatus();
      return true;
    }
    // Where a walk that found nothing stops: on the last mark, or where it began.
    const long last = read_ ? comments_.position() : position_;
    setSelectionRange(last, last);
    return false;
  }

private:
  // A command mark whose initials are not the keyword itself is of no type once its text shows
  // no command.
  bool mayBeOfType(const KivoString &mark) const {
    const int type = parseMarkerReference(mark).type;
    return type == type_ ||
           (type_ == kMarkerUnknown && type <= kMarkerLink && !hasKeywordInitials(mark));
  }

  KivoCommentsAfter comments_;
  long position_;
  int type_;
  bool read_ = false;
};

} // namespace

// Walks marker by marker away from this one. A region of the same type and text met on the way
// is nested inside this one and pairs first: its markers are counted, not taken.
KivoWordMarker KivoWordMarker::findPartner(KivoStatus &status, int direction) {
  if (std::optional<KivoWordMarker> partner = keptPartnerOf(*this, direction)) {
    status = okStatus();
    return *partner;
  }
  const KivoString text = getAnnotationText(status);
  const int partnerEndFlag = direction > 0 ? 1 : 0;
  KivoWordMarker probe(*this);
  std::optional<MarksAfter> after;
  if (direction > 0) {
    // From the marker, as a step from it begins.
    setSelectionRange(position_, position_);
    after.emplace(position_, type_);
  }
  const auto step = [&] {
    if (after) {
      return after->next(status, probe);
    }
    const bool stepped = probe.movePrevious(status) != 0;
    if (stepped) {
      countPartnerSearchStep();
    }
    return stepped;
  };
  int nested = 0;
  while (step()) {
    if (probe.type_ != type_) {
      continue;
    }
    if (type_ == kMarkerDisplay) {
      if (probe.endFlag_ == partnerEndFlag) {
        probe.commentText_ = text;
        keepPartner(*this, direction, probe);
        return probe;
      }
      continue;
    }
    if (probe.getAnnotationText(status) != text) {
      continue;
    }
    if (probe.endFlag_ != partnerEndFlag) {
      ++nested;
    } else if (nested > 0) {
      --nested;
    } else {
      status = okStatus();
      keepPartner(*this, direction, probe);
      return probe;
    }
  }
  status = KivoStatus(16, kMsgNoPartnerMarker);
  return KivoWordMarker();
}

void KivoWordMarker::clear() {
  position_ = -1;
  type_ = kMarkerUnknown;
  endFlag_ = 0;
  referenceText_.clear();
  commentText_.clear();
}

bool pairMarkersAtSelection(KivoStatus &status, int fromEnd, KivoWordMarker &start,
                            KivoWordMarker &end) {
  KivoStatus read;
  KivoWordMarker here = commentMarkAtSelection(read);
  if (read.isError()) {
    status = read;
    return false;
  }
  if (here.getType() == kMarkerOpen) {
    start = here;
    end = here;
    status = okStatus();
    return true;
  }
  KivoWordMarker partner =
      fromEnd ? here.findStartPartnerByKeyword(status) : here.findEndPartnerByKeyword(status);
  if (status.isError()) {
    status = KivoStatus(63, fromEnd ? kMsgMissingStartMarker : kMsgMissingEndMarker);
    KivoStatus unused;
    std::cerr << "### Element is missing " << (fromEnd ? "START" : "END")
              << " marker!  Annotation: " << here.getReferenceText()
              << here.getAnnotationText(unused) << std::endl;
    return false;
  }
  start = fromEnd ? partner : here;
  end = fromEnd ? here : partner;
  return true;
}
