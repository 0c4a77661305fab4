// A document generated in place whose regions an edit broke: a region's comments deleted, moved
// or merged away. The run refuses before it writes; the refusal names the record or the REPEAT
// whose region is broken and what to do, where the template's own words would only say which
// mark is unpaired.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"
#include "kivo/generation/marker_search.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/services/marker_at_selection.h"
#include "kivo/word/services/selection_helpers.h"

#include <iostream>
#include <string>

namespace {

// The record an object image names, as a person knows it: the value of the image's last
// argument (a record's key, a file's name), its escapes read back.
KivoString recordOfImage(const KivoString &image) {
  const std::string &text = image.str();
  const std::size_t equals = text.rfind('=');
  return unescape(
      KivoString(equals == std::string::npos ? text.c_str() : text.c_str() + equals + 1));
}

} // namespace

bool KivoGeneratorCore::failBrokenRegion(const KivoString &regionText, bool linkLost,
                                         int position) {
  if (mode_ != 0 || regionText.isEmpty()) {
    return false;
  }
  refuseBrokenRegion(loadString(linkLost ? kMsgRegionLostItsLink : kMsgRegionLostAComment,
                                recordOfImage(regionText)),
                     position);
  return true;
}

bool KivoGeneratorCore::failRepeatLost(int endPosition) {
  // A template's ENDREP without its REPEAT is the template's own mistake.
  if (mode_ != 0 || getCustomProperty(loadString(kMsgReportPropertyName)).isEmpty()) {
    return false;
  }
  KivoStatus status;
  setCursor(status, endPosition);
  KivoWordMarker end = commentMarkAtSelection(status);
  const KivoString text = status.isOk() ? end.getAnnotationText(status) : KivoString();
  if (!status.isOk() || text.isEmpty()) {
    return false;
  }
  refuseBrokenRegion(loadString(kMsgRepeatLostItsComment, commandNameOf(text)), endPosition);
  return true;
}

void KivoGeneratorCore::refuseBrokenRegion(const KivoString &message, int position) {
  status_ = KivoStatus(kStructureErrorCode, KivoString());
  failureSeen_ = true;
  logMessage(status_, message, position);
  std::cerr << "*** " << message << describeLogPlace(position) << std::endl;
}
