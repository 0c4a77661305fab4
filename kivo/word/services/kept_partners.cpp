/*
 * Remembers, by position, which marker was found to pair with which, for as long as the document's
 * content is accounted for. Keeping must be switched on first; until then lookups find nothing and
 * new pairs are dropped. A caller that changes the document reports it, which takes over the new
 * content revision and keeps the unaffected pairs. A revision nobody reported clears them all at
 * the next use, and even a surviving pair is checked against the document before it is returned.
 */
#include "kivo/word/services/kept_partners.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/word_marker.h"

#include <map>
#include <utility>

namespace {

struct KeptPartners {
  // Whose positions the pairs are, and the content they were found in.
  KivoString document;
  long long revision = -1;
  // (marker position, direction) to the partner's position.
  std::map<std::pair<int, int>, int> pairs;
};

// No value means keeping is off, which differs from keeping with no pairs yet.
std::optional<KeptPartners> kept;
// Counts for the whole process; beginning or stopping the keeping does not reset it.
long long steps = 0;

// A change that no caller accounted for may have made any pair's marks pair otherwise.
void forgetPartnersIfChanged() {
  // Callers must have checked that keeping is on, as kept is used here without a test.
  const KivoString document = getActiveDocumentFullName();
  const long long revision = activeDocumentContentRevision();
  if (kept->document != document || kept->revision != revision) {
    kept->pairs.clear();
    kept->document = document;
    kept->revision = revision;
  }
}

} // namespace

void beginKeepingPartners() { kept.emplace(); }

void stopKeepingPartners() { kept.reset(); }

void forgetPartnersFrom(int position) {
  if (!kept) {
    return;
  }
  // Taking over the revision spares the remaining pairs from being cleared at the next lookup.
  kept->revision = activeDocumentContentRevision();
  for (auto it = kept->pairs.begin(); it != kept->pairs.end();) {
    // Either end can be reached by the change: from position 50 on, a pair 20 to 80 goes and a
    // pair 20 to 40 stays.
    if (it->first.first >= position || it->second >= position) {
      it = kept->pairs.erase(it);
    } else {
      ++it;
    }
  }
}

void keepPartnersThroughFormats() {
  if (kept) {
    kept->revision = activeDocumentContentRevision();
  }
}

std::optional<KivoWordMarker> keptPartnerOf(KivoWordMarker &marker, int direction) {
  if (!kept || kept->pairs.empty()) {
    return std::nullopt;
  }
  forgetPartnersIfChanged();
  const auto found = kept->pairs.find({marker.getPosition(), direction});
  if (found == kept->pairs.end()) {
    return std::nullopt;
  }
  KivoStatus status;
  const KivoString text = marker.getAnnotationText(status);
  // The partner is read at the selection, so a lookup moves the insertion point and does not put
  // it back.
  setSelectionRange(found->second, found->second);
  KivoWordMarker partner = commentMarkAtSelection(status);
  // Searching forwards, the partner must be an END marker (flag 1); backwards, a START marker
  // (flag 0).
  const int role = direction > 0 ? 1 : 0;
  if (!status.isOk() || partner.getPosition() != found->second ||
      partner.getType() != marker.getType() || partner.getEndFlag() != role ||
      partner.getAnnotationText(status) != text) {
    // Only this entry is dropped, and the empty answer tells the caller to search again.
    kept->pairs.erase(found);
    return std::nullopt;
  }
  return partner;
}

void keepPartner(const KivoWordMarker &marker, int direction, const KivoWordMarker &partner) {
  if (!kept) {
    return;
  }
  forgetPartnersIfChanged();
  // Kept for one direction only: 20 to 40 forwards does not answer a backward search from 40. A
  // newer find replaces the old one.
  kept->pairs[{marker.getPosition(), direction}] = partner.getPosition();
}

long long partnerSearchSteps() { return steps; }

void countPartnerSearchStep() { ++steps; }
