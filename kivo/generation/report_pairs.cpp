#include "kivo/generation/report_pairs.h"

#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"

#include <optional>
#include <string>

namespace {

// A region's text as the refusal names it: its stored form, cut where it would fill the line.
constexpr std::size_t kNamedTextLength = 60;

struct OpenRegion {
  int type;
  KivoString text;
};

std::string named(const OpenRegion &region) {
  std::string text = region.text.str();
  if (text.size() > kNamedTextLength) {
    std::size_t cut = kNamedTextLength;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    text = text.substr(0, cut) + "...";
  }
  return markerStartKeyword(region.type).str() + " " + text;
}

// A mark holds a region of the kind its initials name only when its text is a command of that
// kind: a person's own comment under such initials is none, and neither is the image a whole
// report keeps of the object a REPEAT region was made for, which has no END.
bool namesKindOfInitials(int type, const KivoString &text) {
  const char letter = markerTextLetter(text);
  return letter == 'L' ? type == kMarkerLink : letter != 0 && markerTypeOfLetter(letter) == type;
}

} // namespace

std::optional<KivoString> firstUnpairedMark(const std::vector<KivoCommentMark> &comments) {
  std::vector<OpenRegion> open;
  for (const KivoCommentMark &comment : comments) {
    const KivoString reference("[" + comment.initials.str() + "]");
    if (!hasKeywordInitials(reference)) {
      continue;
    }
    const KivoMarkerReference kind = parseMarkerReference(reference);
    if (kind.type < kMarkerDisplay || kind.type > kMarkerLink ||
        !namesKindOfInitials(kind.type, comment.text)) {
      continue;
    }
    if (kind.endFlag == 0) {
      open.push_back({kind.type, comment.text});
      continue;
    }
    const std::string end = markerEndKeyword(kind.type).str();
    if (open.empty()) {
      return KivoString(end + " with no region open before it");
    }
    if (open.back().type != kind.type) {
      return KivoString(end + " inside the " + named(open.back()) + ", before its " +
                        markerEndKeyword(open.back().type).str());
    }
    open.pop_back();
  }
  if (!open.empty()) {
    return KivoString("the " + named(open.back()) + " with no " +
                      markerEndKeyword(open.back().type).str());
  }
  return std::nullopt;
}
