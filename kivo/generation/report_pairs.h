// A report made in place is checked before it is saved over the document: every command mark it
// holds pairs with its END, in order, as the template's did; each REPEAT shows one region per
// object the run evaluated for it, each named by its object's image, in the order written, and
// none of an object that has left; and each region of a REPEAT over table rows is rows of one
// table with the cells of the template's rows. A run that wrote otherwise would save a document
// no later run reads as it was meant.
#pragma once

#include "kivo/foundation/kivo_string.h"
#include "kivo/generation/text_ids.h"
#include "kivo/word/automation/comments_facade.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a run in place meant a REPEAT to show: the images of its objects' regions in the order
// written and, for a REPEAT over table rows, the count of cells of each of the template's rows
// it spans (none for a REPEAT over text).
struct KivoRepeatMeant {
  std::vector<KivoString> images;
  std::vector<int> templateRowCells;
};

// What a run in place meant to show, for each REPEAT it evaluated. A REPEAT is found by its text
// and the images of the regions it stands in; two of one place are told apart by their order.
class KivoRegionsMeant {
public:
  // The images of the REPEAT's objects, filled as its evaluation goes; the place is the images
  // of the regions around it, outermost first, each followed by a new line.
  std::vector<KivoString> &beginRepeat(const std::string &place, const KivoString &repeatText,
                                       std::vector<int> templateRowCells = {});
  // What the next REPEAT of the place was meant to show, taken; none when the run did not
  // evaluate it (it stands in a region the run kept without reading it again).
  std::optional<KivoRepeatMeant> take(const std::string &place, const KivoString &repeatText);

private:
  std::unordered_map<std::string, std::deque<KivoRepeatMeant>> repeats_;
};

// A REPEAT over table rows whose regions the report shows: its text, and the count of cells of
// each of the template's rows it spans.
struct KivoRowRepeat {
  KivoString text;
  std::vector<int> templateRowCells;
};

// A region the report shows for an object of a REPEAT over table rows, from its LINK's mark to
// its ENDLINK's, with what the run meant its rows to be: one REPEAT's regions share it, as a
// report can show many thousands of them.
struct KivoRowRegion {
  long from = 0;
  long to = 0;
  std::shared_ptr<const KivoRowRepeat> repeat;
};

// The command marks of a report's comments in their order, taken a comment at a time: where each
// stands, its kind and, for a start, its text, each text kept once. A report holds a comment or
// more for every object it shows, each holding the records' path: the check keeps no more of
// them than it compares.
class KivoReportMarks {
public:
  struct Mark {
    long position = 0;
    // A start's text among those kept; an END's text is none of the check's business.
    std::uint32_t text = 0;
    std::int8_t type = 0;
    bool end = false;
  };

  // Keeps the comment when its text is a command of the kind its initials name; whether it did.
  // A person's own comment under such initials is none, and neither is the image a whole report
  // keeps of the object a REPEAT region was made for, which has no END.
  bool add(const KivoCommentMark &comment);
  // Forgets the mark at the index, as if the report did not hold it.
  void drop(std::size_t index);

  [[nodiscard]] const std::deque<Mark> &marks() const { return marks_; }
  [[nodiscard]] const KivoString &textOf(const Mark &mark) const {
    return texts_.textOf(mark.text);
  }
  // Where each mark stands, in their order.
  [[nodiscard]] std::vector<long> positions() const;

private:
  // In blocks: a report's marks are many, and grow without a copy of them all at each step.
  std::deque<Mark> marks_;
  KivoTextIds texts_;
};

// What the first of the marks (in their order) that breaks the report found, in the words the
// refusal tells, and which refusal it is; none when every start mark has its END after it, every
// END closes the region last opened (an OPEN has no END), and each REPEAT whose MASTER shows has
// the regions meant shown before it. `hidden` tells for each mark whether the run hid it; the
// regions meant are taken as they are checked. The shown regions of REPEATs over table rows go to
// `rowRegions`, inner ones before those around them, for the check of their rows.
struct KivoReportFault {
  bool unpaired = false;
  KivoString found;
};
[[nodiscard]] std::optional<KivoReportFault>
firstReportFault(const KivoReportMarks &marks, const std::vector<bool> &hidden,
                 KivoRegionsMeant &meant, std::vector<KivoRowRegion> *rowRegions = nullptr);
// The same of comments read whole, `hidden` telling it for each comment.
[[nodiscard]] std::optional<KivoReportFault>
firstReportFault(const std::vector<KivoCommentMark> &comments, const std::vector<bool> &hidden,
                 KivoRegionsMeant &meant, std::vector<KivoRowRegion> *rowRegions = nullptr);
