// A document with the selection of its window and the engine's editing session, for scripted
// editing sessions; the clock is fixed so that dates and revisions are reproducible.
#pragma once

#include "host/word/editing/editing_session.h"
#include "host/word/editing/selection.h"
#include "host/word/editing/word_codes.h"
#include "host/word/model/document.h"
#include "host/word/model/model_invariants.h"

#include <gtest/gtest.h>

#include <string>

namespace word_test {

// 2026-03-14 18:30:00 as an OLE date.
inline constexpr host::word::OleDate kFixedNow = 46095.0 + 18.5 / 24.0;

struct Editing {
  host::word::EditingSession session;
  host::word::Document doc;
  host::word::Selection sel{doc, session};

  explicit Editing(std::u16string_view text = u"") {
    session.clock = [] { return kFixedNow; };
    if (!text.empty())
      doc.insertText(0, text);
  }
  // The main story in the readable form of the model tests ("|" paragraph, "{5}" mark, ...).
  std::string text() const { return visible(doc.rawText({0, doc.length()})); }
  host::word::TextRange range() const { return sel.range(); }
};

// A line move from a collapsed point: the units it moves and where it lands.
struct LineMove {
  host::word::Position from;
  bool down;
  int count;
  int moved;
  host::word::Position to;
};

inline void expectLineMove(host::word::Selection &selection, const LineMove &move) {
  selection.setRange(move.from, move.from);
  int moved = move.down ? selection.moveDown(host::word::unit::Line, move.count, false)
                        : selection.moveUp(host::word::unit::Line, move.count, false);
  const char *direction = move.down ? " down" : " up";
  EXPECT_EQ(moved, move.moved) << move.from << direction;
  EXPECT_EQ(selection.range(), (host::word::TextRange{move.to, move.to})) << move.from << direction;
}

} // namespace word_test
