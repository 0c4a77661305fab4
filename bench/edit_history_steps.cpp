// Times a person's edit steps on a long document (5,000 and 50,000 paragraphs, or N given),
// opened from its .docx as a host opens it: the reading of the file, and the history's first
// look at the document that the host takes with it (its copy of the story, and what that leaves
// in use); then a keystroke after the insertion point moved (a step of its own), its Undo and
// its Redo, in processor time, and the memory each kept step holds (the allocator's bytes in use
// after the steps against after the first, and the history's own estimate). The first step is
// shown apart: it is the one that meets the document first.
#include "host/word/docx/docx_document.h"
#include "host/word/docx/docx_file.h"
#include "host/word/model/edit_history.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using host::word::Document;
using host::word::EditHistory;
using host::word::Position;
using host::word::TextRange;

constexpr int kSteps = 100; // as many as the history keeps

double processorMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::size_t bytesInUse() { return mallinfo2().uordblks; }

void buildDocument(Document &document, long paragraphs) {
  std::u16string text;
  for (long i = 0; i < paragraphs; ++i) {
    const std::string number = std::to_string(i);
    text += u"Paragraph ";
    text.append(number.begin(), number.end());
    text += u" of the document, with the few words a person wrote in it.\r";
  }
  document.insertText(0, text);
}

// The insertion point of step `step`: the middle of a paragraph spread over the document, so
// that every keystroke follows a move.
Position caretOf(const Document &document, int step) {
  const std::size_t paragraphs = document.paragraphCount();
  const TextRange paragraph =
      document.paragraphByIndex(1 + (static_cast<std::size_t>(step) * 7919) % (paragraphs - 1));
  return (paragraph.start + paragraph.end) / 2;
}

// The document saved and opened again, as a person opens it: answers the reading's time.
std::unique_ptr<Document> openedDocument(long paragraphs, double &openMilliseconds) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("edit_history_steps_" + std::to_string(getpid()) + ".docx");
  {
    Document built;
    buildDocument(built, paragraphs);
    host::word::docx::Package package = host::word::docx::newDocxPackage();
    host::word::docx::saveDocx(built, package, file);
  }
  const double start = processorMilliseconds();
  std::unique_ptr<Document> document = host::word::docx::openDocx(file).document;
  openMilliseconds = processorMilliseconds() - start;
  std::filesystem::remove(file);
  return document;
}

void run(long paragraphs) {
  double open = 0;
  const std::unique_ptr<Document> opened = openedDocument(paragraphs, open);
  Document &document = *opened;
  EditHistory history;
  const std::size_t bytesBeforeLook = bytesInUse();
  const double lookStart = processorMilliseconds();
  history.takeAsSeen(document);
  const double look = processorMilliseconds() - lookStart;
  const double lookMiB = (static_cast<double>(bytesInUse()) - static_cast<double>(bytesBeforeLook)) /
                         (1 << 20);
  auto keystroke = [&](int step) {
    const Position at = caretOf(document, step);
    history.begin(document, {at, at}, u"Typing", true);
    document.insertText(at, u"x");
    history.end(document, {at + 1, at + 1});
  };
  const std::size_t bytesBefore = bytesInUse();
  double start = processorMilliseconds();
  keystroke(0);
  const double first = processorMilliseconds() - start;
  const std::size_t bytesAfterFirst = bytesInUse();
  const std::size_t estimateAfterFirst = history.bytes();
  start = processorMilliseconds();
  for (int step = 1; step < kSteps; ++step)
    keystroke(step);
  const double typing = (processorMilliseconds() - start) / (kSteps - 1);
  const std::size_t kept = history.undoSteps();
  const double bytesPerStep = (static_cast<double>(bytesInUse()) -
                               static_cast<double>(bytesAfterFirst)) /
                              static_cast<double>(kSteps - 1);
  const double estimatePerStep =
      (static_cast<double>(history.bytes()) - static_cast<double>(estimateAfterFirst)) /
      static_cast<double>(kSteps - 1);
  start = processorMilliseconds();
  std::size_t undone = 0;
  while (history.undo(document))
    ++undone;
  const double undo = (processorMilliseconds() - start) / static_cast<double>(undone);
  start = processorMilliseconds();
  std::size_t redone = 0;
  while (history.redo(document))
    ++redone;
  const double redo = (processorMilliseconds() - start) / static_cast<double>(redone);
  std::printf("%ld paragraphs (%ld characters), processor time: open %.1f ms, the history's "
              "look at it %.1f ms (%.1f MiB left in use); first keystroke %.3f ms "
              "(%.1f KiB left in use), keystroke %.3f ms, undo %.3f ms, redo %.3f ms; memory "
              "per later step %.1f KiB in use, %.1f KiB estimated (%zu of %d steps kept)\n",
              paragraphs, static_cast<long>(document.length()), open, look, lookMiB, first,
              (static_cast<double>(bytesAfterFirst) - static_cast<double>(bytesBefore)) / 1024,
              typing, undo, redo, bytesPerStep / 1024, estimatePerStep / 1024, kept, kSteps);
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 1) {
    run(std::strtol(argv[1], nullptr, 10));
    return 0;
  }
  run(5'000);
  run(50'000);
  std::printf("goal: a keystroke under 5 ms at 50,000 paragraphs\n");
  return 0;
}
