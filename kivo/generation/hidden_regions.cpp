// Kivo's record of the regions a run in place hid in its report, and the run's use of it. What an
// earlier run hid is shown again from the record where the document still agrees with it, never
// told by the format, which another word processor or a person may have changed; text hidden
// before Kivo hid its region stays hidden. Only a region the record cannot vouch for is read by
// its format, as a report written before the record was kept is.
#include "kivo/generation/generator.h"

#include "kivo/foundation/messages.h"
#include "kivo/generation/hidden_places.h"
#include "kivo/generation/hidden_record.h"
#include "kivo/generation/what_kivo_hid.h"
#include "kivo/word/automation/application_facade.h"
#include "kivo/word/automation/comments_facade.h"
#include "kivo/word/automation/custom_xml_parts.h"
#include "kivo/word/automation/document_list.h"
#include "kivo/word/automation/selection_facade.h"
#include "kivo/word/services/kept_comments.h"
#include "kivo/word/services/kept_partners.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/selection_helpers.h"

#include <string>

namespace {

constexpr char kCommentMark = '\x05';

bool isMark(char c) { return c == kCommentMark || c == '\x07' || c == '\r'; }

// Where the record cannot vouch for a region, the region is read as a report without a record
// is read: a REPEAT, LIMIT or LINK whose text reads hidden, its marks aside, was hidden by an
// earlier run, from its mark to the command after its END, and shows again before the run reads
// the document. Its marks do not tell: another word processor saves a comment's mark and a row's
// shown. A record
// placed whole leaves no REPEAT outside its ranges, as a run in place keeps each REPEAT's own
// region hidden; then nothing is read by its format. Without a record every region is: this is
// the one road that reads "Kivo hid this" from the format, for a report saved before the record.
void showByFormatWhatTheRecordMissed(const KivoDocumentCommands &commands,
                                     const KivoWhatKivoHid &hid,
                                     bool (*hiddenExceptMarks)(long, long)) {
  const KivoHiddenPlaces *places = hid.earlier();
  const std::vector<KivoDocumentCommands::Command> &all = commands.commands();
  KivoStatus status;
  const auto missed = [&](const KivoDocumentCommands::Command &command, bool anyType) {
    const bool region = command.type == kMarkerRepeat ||
                        (anyType && (command.type == kMarkerLimit || command.type == kMarkerLink));
    if (!region || command.end || command.partner < 0 || hid.hidEarlier(command.mark)) {
      return false;
    }
    return hiddenExceptMarks(command.mark, all[static_cast<std::size_t>(command.partner)].mark + 1);
  };
  bool failed = places == nullptr || places->anyUnplaced();
  for (std::size_t i = 0; !failed && i < all.size(); ++i) {
    failed = missed(all[i], false);
  }
  if (!failed) {
    return;
  }
  for (const KivoDocumentCommands::Command &command : all) {
    if (!missed(command, true)) {
      continue;
    }
    const auto after = static_cast<std::size_t>(command.partner) + 1;
    const long end = after < all.size() ? all[after].mark : all[after - 1].mark + 1;
    selectRange(status, static_cast<int>(command.mark), static_cast<int>(end));
    unhideSelectionText(status);
  }
}

} // namespace

void KivoGeneratorCore::showWhatEarlierRunsHid() {
  whatKivoHid_.clear();
  // A document Kivo never generated holds nothing Kivo hid, whatever record it carries.
  if (mode_ != 0 || getCustomProperty(loadString(kMsgReportPropertyName)).isEmpty()) {
    return;
  }
  KivoStatus status;
  const long kept = getSelectionStart();
  std::vector<KivoCommentMark> comments = documentComments();
  const std::vector<KivoString> records = customXmlPartsOf(KivoString(kHiddenRecordNamespace));
  // A report written before the record was kept, or whose record cannot be read, tells by its
  // format, region by region.
  std::optional<KivoHiddenRecord> record =
      records.empty() ? std::nullopt : readHiddenRecord(records.front().str());
  const KivoDocumentCommands commands(comments);
  if (record) {
    whatKivoHid_.placeRecord(
        KivoHiddenPlaces(std::move(*record), commands, comments, documentEnd(), hiddenExceptMarks));
  }
  showByFormatWhatTheRecordMissed(commands, whatKivoHid_, hiddenExceptMarks);
  const KivoHiddenPlaces *places = whatKivoHid_.earlier();
  if (places == nullptr) {
    keepPartnersThroughFormats();
    // Only formats changed since the comments were read: the reading of the commands takes them.
    keepCommentsRead(std::move(comments));
    setCursor(status, static_cast<int>(kept));
    return;
  }
  // Backwards: a region hidden inside a later one shows as its own record says.
  const std::vector<KivoHiddenPlaces::Range> &placed = places->placed();
  for (auto range = placed.rbegin(); range != placed.rend(); ++range) {
    selectRange(status, static_cast<int>(range->start), static_cast<int>(range->end));
    unhideSelectionText(status);
    for (const auto &[from, to] : places->regionOf(*range).ownHidden) {
      selectRange(status, static_cast<int>(range->start + from),
                  static_cast<int>(range->start + to));
      hideSelectionText(status);
    }
  }
  keepPartnersThroughFormats();
  keepCommentsRead(std::move(comments));
  setCursor(status, static_cast<int>(kept));
}

// Another word processor may drop the hidden format of a row's or a comment's mark, never of the
// text.
bool KivoGeneratorCore::hiddenExceptMarks(long start, long end) {
  KivoStatus status;
  selectRange(status, static_cast<int>(start), static_cast<int>(end));
  const long whole = isSelectionHidden();
  if (whole == -1 || whole == 0) {
    return whole == -1;
  }
  const std::string text = documentChars(static_cast<int>(start), static_cast<int>(end)).str();
  // The text's characters by the document's positions: one outside the basic plane takes two.
  long position = start;
  long stretch = -1;
  const auto stretchIsHidden = [&](long to) {
    if (stretch < 0) {
      return true;
    }
    selectRange(status, static_cast<int>(stretch), static_cast<int>(to));
    stretch = -1;
    return isSelectionHidden() == -1;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (isMark(text[i])) {
      if (!stretchIsHidden(position)) {
        return false;
      }
    } else if (stretch < 0) {
      stretch = position;
    }
    position += bytes == 4 ? 2 : 1;
    i += bytes;
  }
  return stretchIsHidden(position);
}

void KivoGeneratorCore::noteReportRangeHidden(int from, int to) {
  whatKivoHid_.noteHidden(from, to);
}

void KivoGeneratorCore::recordHiddenRegions() {
  KivoHiddenRecord record = whatKivoHid_.takeRecord();
  // A record the report took over with its template's properties is not the report's.
  deleteCustomXmlParts(KivoString(kHiddenRecordNamespace));
  if (mode_ == 0) {
    (void)addCustomXmlPart(KivoString(writeHiddenRecord(record)));
  }
}
