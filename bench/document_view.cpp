// Times the studio's view of a long report (N records, default 20,000: a paragraph each, with the
// comment that links it to its record, under a template's OPEN command) with the selection at its
// start, in its middle and at its end, and the piece a page asks for as it scrolls; each the best
// of five. A view reads only the piece it sends, so its time stays about the same for any N but
// for a pass over the comments' texts, which tells the template's commands from the links.
#include "host/studio/document_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using host::word::Document;
using host::word::Position;

void buildReport(Document &report, long records) {
  std::u16string text = u"Records report\rThe records file holds:\r";
  for (long i = 1; i <= records; ++i) {
    const std::u16string number = std::u16string(u"0123456789").substr(i % 10, 1);
    text += u"record " + number + u" | birch | 79.19\r";
  }
  text += u"End of the report.";
  report.insertText(0, text);
  // From the last paragraph back, so that each comment's mark leaves the places before it.
  for (std::size_t paragraph = report.paragraphCount() - 1; paragraph >= 3; --paragraph) {
    const Position start = report.paragraphByIndex(paragraph).start;
    report.addComment({start, start},
                      u"FileSys:FileRecord:Filename=\\x2Fhome\\x2Frecords\\x2Ecsv,UniqueKey=" +
                          std::u16string(1, u'0' + paragraph % 10),
                      u"REPEAT");
  }
  report.addComment({15, 19}, u"C:Data:FileSys:File:Filename=records.csv", u"OPEN");
}

double bestMilliseconds(const std::function<std::size_t()> &work, std::size_t &checksum) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    checksum += work();
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  return best;
}

} // namespace

int main(int argc, char **argv) {
  const long records = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
  Document report;
  buildReport(report, records);
  std::size_t checksum = 0;
  host::studio::ShownPictures pictures;
  const auto viewAt = [&](Position at) {
    return [&report, &pictures, at] {
      return host::studio::documentView(report, {at, at}, pictures).dump().size();
    };
  };
  std::printf("records %ld, %zu comments, %lld characters\n", records, report.commentCount(),
              static_cast<long long>(report.length()));
  std::printf("view at the start  %.2f ms\n", bestMilliseconds(viewAt(0), checksum));
  std::printf("view in the middle %.2f ms\n",
              bestMilliseconds(viewAt(report.length() / 2), checksum));
  std::printf("view at the end    %.2f ms\n",
              bestMilliseconds(viewAt(report.length() - 1), checksum));
  const std::size_t middle = static_cast<std::size_t>(records) / 2;
  std::printf("a piece of blocks  %.2f ms\n",
              bestMilliseconds(
                  [&] {
                    return host::studio::documentBlocks(
                               report, middle, middle + host::studio::kBlocksInPiece, pictures)
                        .dump()
                        .size();
                  },
                  checksum));
  return checksum == 0 ? 1 : 0;
}
