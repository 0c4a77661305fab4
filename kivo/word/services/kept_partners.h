// The partners that marker searches found while the document's positions held still, kept so
// that a second search for the same marker takes the pair instead of walking the region's marks
// again: at a report of many rows every walk steps over every comment of the region.
#pragma once

#include <optional>

class KivoWordMarker;

// Begins keeping the pairs found from here on (forgetting any kept before); only the run that
// knows no position moves may keep them.
void beginKeepingPartners();
// Forgets every pair and keeps no more.
void stopKeepingPartners();
// The document changed from `position` on, and nowhere else since the pairs were last looked at:
// those that reach it are forgotten. A change that no call accounts for forgets them all.
void forgetPartnersFrom(int position);
// Only formats changed since the pairs were last looked at, which pair no mark otherwise: every
// pair is kept.
void keepPartnersThroughFormats();

// The partner kept for the marker, searching in `direction` (1 towards its END, -1 towards its
// START), read again from the document and taken only when it is still a partner of the same
// type, role and text there.
std::optional<KivoWordMarker> keptPartnerOf(KivoWordMarker &marker, int direction);
void keepPartner(const KivoWordMarker &marker, int direction, const KivoWordMarker &partner);

// The marks that partner searches stepped over in this process, for the tests that hold a run to
// one walk a region.
long long partnerSearchSteps();
void countPartnerSearchStep();
