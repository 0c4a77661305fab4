#include "kivo/generation/report_pairs.h"

#include "kivo/generation/named_text.h"
#include "kivo/word/services/marker_keywords.h"
#include "kivo/word/services/marker_text.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

// A region's text as the refusal names it: its stored form, cut where it would fill the line.
constexpr std::size_t kNamedTextLength = 60;

std::string cut(const KivoString &stored) { return cutForNaming(stored.str(), kNamedTextLength); }

// A record's region a MASTER shows: its object's image, and the marks of its LINK and ENDLINK.
struct ShownRegion {
  const KivoString *image;
  long from = 0;
  long to = 0;
};

struct OpenRegion {
  int type;
  const KivoString *text;
  // A LINK standing right in a MASTER: the region the run made for one of its REPEAT's objects.
  bool image = false;
  // Shown, and written by this run rather than kept as template text (a REPEAT's own region):
  // what it holds is checked.
  bool checked = false;
  // A MASTER's: the regions it shows, in their order.
  std::vector<ShownRegion> shown = {};
};

std::string named(const OpenRegion &region) {
  return markerStartKeyword(region.type).str() + " " + cut(*region.text);
}

// A mark holds a region of the kind its initials name only when its text is a command of that
// kind.
bool namesKindOfInitials(int type, const KivoString &text) {
  const char letter = markerTextLetter(text);
  return letter == 'L' ? type == kMarkerLink : letter != 0 && markerTypeOfLetter(letter) == type;
}

// What the regions a MASTER shows before its REPEAT break of those the run meant: one region an
// object, named by its image, in the order written, and none of an object the run did not
// evaluate (one that has left). Records that share a key share an image, one region each.
std::optional<KivoString> regionsFault(const std::vector<ShownRegion> &regions,
                                       const std::vector<KivoString> &meant,
                                       const KivoString &repeatText) {
  std::vector<std::string_view> shown;
  shown.reserve(regions.size());
  for (const ShownRegion &region : regions) {
    shown.push_back(region.image->str());
  }
  std::size_t same = 0;
  while (same < shown.size() && same < meant.size() && shown[same] == meant[same].str()) {
    ++same;
  }
  if (same == shown.size() && same == meant.size()) {
    return std::nullopt;
  }
  std::unordered_map<std::string_view, long> surplus;
  for (std::size_t i = same; i < shown.size(); ++i) {
    ++surplus[shown[i]];
  }
  for (std::size_t i = same; i < meant.size(); ++i) {
    --surplus[meant[i].str()];
  }
  const std::string repeat = "the REPEAT " + cut(repeatText);
  for (std::size_t i = same; i < shown.size(); ++i) {
    if (surplus[shown[i]] <= 0) {
      continue;
    }
    const bool evaluated = std::find(meant.begin(), meant.end(), *regions[i].image) != meant.end();
    return KivoString(repeat + (evaluated ? " shows two regions of " : " shows a region of ") +
                      cut(*regions[i].image) +
                      (evaluated ? "" : ", an object it did not evaluate (one that has left)"));
  }
  for (std::size_t i = same; i < meant.size(); ++i) {
    if (surplus[meant[i].str()] < 0) {
      return KivoString(repeat + " shows no region of " + cut(meant[i]) +
                        ", an object it evaluated");
    }
  }
  return KivoString(repeat + " shows the region of " + cut(*regions[same].image) +
                    " before that of " + cut(meant[same]) + ", written before it");
}

} // namespace

std::vector<KivoString> &KivoRegionsMeant::beginRepeat(const std::string &place,
                                                       const KivoString &repeatText,
                                                       std::vector<int> templateRowCells) {
  return repeats_[place + repeatText.str()]
      .emplace_back(KivoRepeatMeant{{}, std::move(templateRowCells)})
      .images;
}

std::optional<KivoRepeatMeant> KivoRegionsMeant::take(const std::string &place,
                                                      const KivoString &repeatText) {
  const auto found = repeats_.find(place + repeatText.str());
  if (found == repeats_.end() || found->second.empty()) {
    return std::nullopt;
  }
  KivoRepeatMeant repeat = std::move(found->second.front());
  found->second.pop_front();
  return repeat;
}

bool KivoReportMarks::add(const KivoCommentMark &comment) {
  const KivoString reference("[" + comment.initials.str() + "]");
  if (!hasKeywordInitials(reference)) {
    return false;
  }
  const KivoMarkerReference kind = parseMarkerReference(reference);
  if (kind.type < kMarkerDisplay || kind.type > kMarkerLink ||
      !namesKindOfInitials(kind.type, comment.text)) {
    return false;
  }
  Mark &mark = marks_.emplace_back();
  mark.position = comment.mark;
  mark.type = static_cast<std::int8_t>(kind.type);
  mark.end = kind.endFlag != 0;
  if (!mark.end) {
    mark.text = texts_.idOf(comment.text);
  }
  return true;
}

void KivoReportMarks::drop(std::size_t index) {
  marks_.erase(marks_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<long> KivoReportMarks::positions() const {
  std::vector<long> positions;
  positions.reserve(marks_.size());
  for (const Mark &mark : marks_) {
    positions.push_back(mark.position);
  }
  return positions;
}

std::optional<KivoReportFault> firstReportFault(const KivoReportMarks &marks,
                                                const std::vector<bool> &hidden,
                                                KivoRegionsMeant &meant,
                                                std::vector<KivoRowRegion> *rowRegions) {
  const auto unpaired = [](std::string found) { return KivoReportFault{true, KivoString(found)}; };
  std::vector<OpenRegion> open;
  for (std::size_t i = 0; i < marks.marks().size(); ++i) {
    const KivoReportMarks::Mark &mark = marks.marks()[i];
    if (!mark.end) {
      const KivoString &text = marks.textOf(mark);
      OpenRegion *around = open.empty() ? nullptr : &open.back();
      OpenRegion region{mark.type, &text};
      region.image = mark.type == kMarkerLink && around != nullptr && around->type == kMarkerMaster;
      region.checked =
          (around == nullptr || around->checked) && !hidden[i] && mark.type != kMarkerRepeat;
      if (region.image && region.checked) {
        around->shown.push_back({&text, mark.position});
      }
      // A REPEAT's own region is kept hidden as template text: its MASTER tells whether it shows.
      if (mark.type == kMarkerRepeat && around != nullptr && around->type == kMarkerMaster &&
          around->checked) {
        std::string place;
        for (const OpenRegion &outer : open) {
          if (outer.image) {
            place += outer.text->str() + "\n";
          }
        }
        if (auto repeat = meant.take(place, text)) {
          if (auto fault = regionsFault(around->shown, repeat->images, text)) {
            return KivoReportFault{false, std::move(*fault)};
          }
          if (rowRegions != nullptr && !repeat->templateRowCells.empty()) {
            const auto rows = std::make_shared<const KivoRowRepeat>(
                KivoRowRepeat{text, std::move(repeat->templateRowCells)});
            // Each region the MASTER shows has closed before its REPEAT opens.
            for (const ShownRegion &shown : around->shown) {
              rowRegions->push_back({shown.from, shown.to, rows});
            }
          }
        }
      }
      open.push_back(std::move(region));
      continue;
    }
    const std::string end = markerEndKeyword(mark.type).str();
    if (open.empty()) {
      return unpaired(end + " with no region open before it");
    }
    if (open.back().type != mark.type) {
      return unpaired(end + " inside the " + named(open.back()) + ", before its " +
                      markerEndKeyword(open.back().type).str());
    }
    const OpenRegion closed = std::move(open.back());
    open.pop_back();
    if (closed.image && closed.checked) {
      open.back().shown.back().to = mark.position;
    }
  }
  if (!open.empty()) {
    return unpaired("the " + named(open.back()) + " with no " +
                    markerEndKeyword(open.back().type).str());
  }
  return std::nullopt;
}

std::optional<KivoReportFault> firstReportFault(const std::vector<KivoCommentMark> &comments,
                                                const std::vector<bool> &hidden,
                                                KivoRegionsMeant &meant,
                                                std::vector<KivoRowRegion> *rowRegions) {
  KivoReportMarks marks;
  std::vector<bool> marksHidden;
  for (std::size_t i = 0; i < comments.size(); ++i) {
    if (marks.add(comments[i])) {
      marksHidden.push_back(hidden[i]);
    }
  }
  return firstReportFault(marks, marksHidden, meant, rowRegions);
}
