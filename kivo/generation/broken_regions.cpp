// A document generated in place whose regions an edit broke: a region's comments deleted, moved
// or merged away. The run refuses before it writes; the refusal names the record whose region is
// broken and what to do, where the template's own words would only say which mark is unpaired.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/foundation/text_escaping.h"
#include "kivo/generation/generation_status_codes.h"
#include "kivo/generation/log_place.h"

#include <iostream>
#include <string>

namespace {

// The record an object image names, as a person knows it: the value of the image's last
// argument (a record's key, a file's name), its escapes read back.
KivoString recordOfImage(const KivoString &image) {
  const std::string &text = image.str();
  const std::size_t equals = text.rfind('=');
  return unescape(KivoString(equals == std::string::npos ? text.c_str() : text.c_str() + equals + 1));
}

} // namespace

bool KivoGeneratorCore::failBrokenRegion(const KivoString &regionText, bool linkLost,
                                         int position) {
  if (mode_ != 0 || regionText.isEmpty()) {
    return false;
  }
  const KivoMessageId id = linkLost ? kMsgRegionLostItsLink : kMsgRegionLostAComment;
  status_ = KivoStatus(kStructureErrorCode, KivoString());
  failureSeen_ = true;
  const KivoString message = loadString(id, recordOfImage(regionText));
  logMessage(status_, message, position);
  std::cerr << "*** " << message << describeLogPlace(position) << std::endl;
  return true;
}
