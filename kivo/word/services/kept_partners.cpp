#include "kivo/word/services/kept_partners.h"

#include "kivo/word/automation/active_document_facade.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/word_marker.h"

#include <map>
#include <utility>

namespace {

struct KeptPartners {
  // Whose positions the pairs are.
  KivoString document;
  // (marker position, direction) to the partner's position.
  std::map<std::pair<int, int>, int> pairs;
};

std::optional<KeptPartners> kept;
long long steps = 0;

} // namespace

void beginKeepingPartners() { kept.emplace(); }

void stopKeepingPartners() { kept.reset(); }

void forgetPartnersFrom(int position) {
  if (!kept) {
    return;
  }
  for (auto it = kept->pairs.begin(); it != kept->pairs.end();) {
    if (it->first.first >= position || it->second >= position) {
      it = kept->pairs.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<KivoWordMarker> keptPartnerOf(KivoWordMarker &marker, int direction) {
  if (!kept || kept->pairs.empty() || kept->document != getActiveDocumentFullName()) {
    return std::nullopt;
  }
  const auto found = kept->pairs.find({marker.getPosition(), direction});
  if (found == kept->pairs.end()) {
    return std::nullopt;
  }
  KivoStatus status;
  const KivoString text = marker.getAnnotationText(status);
  setSelectionRange(found->second, found->second);
  KivoWordMarker partner = commentMarkAtSelection(status);
  const int role = direction > 0 ? 1 : 0;
  if (!status.isOk() || partner.getPosition() != found->second ||
      partner.getType() != marker.getType() || partner.getEndFlag() != role ||
      partner.getAnnotationText(status) != text) {
    kept->pairs.erase(found);
    return std::nullopt;
  }
  return partner;
}

void keepPartner(const KivoWordMarker &marker, int direction, const KivoWordMarker &partner) {
  if (!kept) {
    return;
  }
  const KivoString document = getActiveDocumentFullName();
  if (kept->document != document) {
    kept->pairs.clear();
    kept->document = document;
  }
  kept->pairs[{marker.getPosition(), direction}] = partner.getPosition();
}

long long partnerSearchSteps() { return steps; }

void countPartnerSearchStep() { ++steps; }
