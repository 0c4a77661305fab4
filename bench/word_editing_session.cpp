// Builds a report through the selection, the way the add-in drives Word: N times, select the
// 3-paragraph region (two comments, one COMMENTS field), copy it, paste it at the end of the
// story, update the pasted field and rewrite the first new comment through the comments pane.
// Without arguments it times N = 10^4 and 10^5 and prints the ratio; with N it runs that size.
#include "host/word/editing/clipboard.h"
#include "host/word/editing/field_edits.h"
#include "host/word/editing/selection.h"
#include "host/word/editing/word_codes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace host::word;

std::size_t buildReport(long n) {
  EditingSession session;
  Document doc;
  Selection selection(doc, session);
  selection.typeText(u"Requirement list follows here.\rName: , owner and status.\rEnd of the "
                     u"requirement list.\r");
  addField(selection, {38, 38}, field_type::Comments, std::nullopt, true);
  doc.addComment({0, 11}, u"R:Requirement/all", u"REPEAT");
  Position end = doc.length() - 2;
  doc.addComment({end - 4, end}, u"R:Requirement/all", u"ENDREP");
  TextRange region{0, doc.length() - 1};
  for (long i = 0; i < n; ++i) {
    selection.setRange(region.start, region.end);
    copySelection(selection);
    selection.endKey(unit::Story, false);
    Position at = selection.start();
    pasteAtSelection(selection);
    updateFieldsIn(doc, session, {at, selection.start()});
    Comment *first = doc.commentAtOrAfter(at);
    selection.openCommentsPane();
    TextRange text = doc.commentTextRange(*first);
    selection.setRange(text.start, text.end);
    selection.setText(u"R:Requirement/" + std::u16string(1, u'a' + i % 26));
    selection.closeCommentsPane();
  }
  return doc.commentCount() + doc.fieldCount() + static_cast<std::size_t>(doc.length());
}

double secondsFor(long n, std::size_t &checksum) {
  auto start = std::chrono::steady_clock::now();
  checksum += buildReport(n);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
  std::size_t checksum = 0;
  if (argc > 1) {
    long n = std::strtol(argv[1], nullptr, 10);
    double t = secondsFor(n, checksum);
    std::printf("N=%ld: %.3f s (checksum %zu)\n", n, t, checksum);
    return 0;
  }
  double small = secondsFor(10'000, checksum);
  double large = secondsFor(100'000, checksum);
  std::printf("N=10000: %.3f s\nN=100000: %.3f s\ntime ratio: %.2f (target at most 15)\n"
              "(checksum %zu)\n",
              small, large, large / small, checksum);
  return 0;
}
