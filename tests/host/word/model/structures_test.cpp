// The two trees under the model, each against a plain vector or string doing the same edits.
#include "host/word/model/anchor_tree.h"
#include "host/word/model/text_rope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using namespace host::word;

// A position drawn evenly from [low, high].
auto positionPicker(std::mt19937 &random) {
  // The lambda holds a reference to the caller's generator, so it must not outlive it, and its
  // draws advance the one sequence the test seeded. Both ends can come up. A low above high is
  // outside what uniform_int_distribution accepts, so callers must keep the range non-empty.
  return [&random](Position low, Position high) {
    return std::uniform_int_distribution<Position>(low, high)(random);
  };
}

// An anchor as a plain vector keeps it beside the tree: where it should stand, and its handle.
struct PlainAnchor {
  Position position;
  // Moving an anchor hands back a handle, and the tests store that one in place of the old, which
  // they don't use again.
  AnchorTree::Handle handle;
};

// The vector repeats each edit by the simplest rule, and after every step each anchor's position
// and rank are compared. The fixed seed makes a failing step number repeatable.
TEST(AnchorTree, PointsMoveLikePlainPositionsUnderRandomEdits) {
  std::mt19937 random(11);
  const auto pick = positionPicker(random);
  AnchorTree tree;
  std::vector<PlainAnchor> plain; // in tree order
  Position length = 50;
  for (int step = 0; step < 4000; ++step) {
    int op = static_cast<int>(pick(0, 4));
    // With no anchors left the step becomes an insertion whatever was drawn, so the moving and
    // erasing branches have an index to pick.
    if (op == 0 || plain.empty()) {
      Position p = pick(0, length);
      auto h = tree.insertAt(p, nullptr);
      // After every anchor at or before p.
      auto at = std::find_if(plain.begin(), plain.end(),
                             [&](const PlainAnchor &x) { return x.position > p; });
      plain.insert(at, {p, h});
    } else if (op == 1) {
      Position p = pick(0, length);
      Position n = pick(1, 20);
      tree.textInserted(p, n);
      // Only anchors strictly after p move. With p = 10 and n = 5, an anchor at 10 stays in front
      // of the new text and one at 11 goes to 16.
      for (PlainAnchor &x : plain)
        if (x.position > p)
          x.position += n;
      length += n;
    } else if (op == 2) {
      Position a = pick(0, length);
      Position b = std::min(length, a + pick(0, 30));
      tree.textDeleted(a, b);
      // Anchors at or past b shift back by the deleted length, and those inside collapse onto a.
      // Deleting [10, 15) takes 20 to 15, while 12 and 15 both end at 10. When a equals b nothing
      // moves.
      for (PlainAnchor &x : plain)
        x.position = x.position >= b ? x.position - (b - a) : std::min(x.position, a);
      length -= b - a;
    } else if (op == 3) {
      // A move keeps the anchor's place in the order while it stays between its neighbours.
      std::size_t i = static_cast<std::size_t>(pick(0, static_cast<Position>(plain.size()) - 1));
      Position p = pick(0, length);
      auto h = tree.move(plain[i].handle, p);
      // Equality with a neighbour counts as staying between them. With anchors at 5, 9 and 9,
      // moving the first to 9 leaves it first, where a fresh insertion at 9 would put it behind
      // both others.
      bool inPlace = (i == 0 || plain[i - 1].position <= p) &&
                     (i + 1 == plain.size() || p <= plain[i + 1].position);
      if (inPlace) {
        plain[i] = {p, h};
      } else {
        // The anchor leaves the vector before its new place is looked for, so its old entry can't
        // be taken for the first one beyond p.
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
        auto at = std::find_if(plain.begin(), plain.end(),
                               [&](const PlainAnchor &x) { return x.position > p; });
        plain.insert(at, {p, h});
      }
    } else {
      std::size_t i = static_cast<std::size_t>(pick(0, static_cast<Position>(plain.size()) - 1));
      tree.erase(plain[i].handle);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Comparing every rank as well as every position catches anchors at equal positions that have
    // swapped places, which positions alone would not show.
    ASSERT_EQ(tree.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(tree.positionOf(plain[i].handle), plain[i].position) << "step " << step;
      ASSERT_EQ(tree.rankOf(plain[i].handle), i);
    }
    // The probe is often a spot without an anchor, and anchors standing exactly on it are counted.
    Position probe = pick(0, length);
    auto atOrBefore = std::count_if(plain.begin(), plain.end(),
                                    [&](const PlainAnchor &x) { return x.position <= probe; });
    ASSERT_EQ(tree.countAtOrBefore(probe), static_cast<std::size_t>(atOrBefore));
  }
}

TEST(AnchorTree, RankedUseAndRangeErase) {
  AnchorTree list;
  int values[6] = {0, 1, 2, 3, 4, 5};
  // Inserting at rank 0 from the last value to the first leaves them in ascending order, so rank i
  // holds values[i].
  for (int i = 5; i >= 0; --i)
    list.insertAtRank(0, &values[i]);
  EXPECT_EQ(AnchorTree::payload(list.at(3)), &values[3]);
  // The range is half open: ranks 1, 2 and 3 go, and their payloads come back in list order.
  // Values 0, 4 and 5 remain, so the anchor after rank 0 is now the one for 4, and rank 3 lies
  // past the end.
  std::vector<void *> gone = list.eraseRanks(1, 4);
  EXPECT_EQ(gone, (std::vector<void *>{&values[1], &values[2], &values[3]}));
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(AnchorTree::payload(list.next(list.at(0))), &values[4]);
  EXPECT_EQ(list.previous(list.at(0)), nullptr);
  EXPECT_EQ(list.at(3), nullptr);
}

// Payload addresses serve as identities here: each value goes in once, so a misplaced or doubled
// anchor shows up as a wrong pointer.
TEST(AnchorTree, RunsPutAtRanksKeepTheirOrderAmongSingleAnchors) {
  std::mt19937 random(23);
  auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  std::vector<int> values(1200);
  AnchorTree list;
  std::vector<void *> plain;
  std::vector<AnchorTree::Handle> handles;
  std::size_t next = 0;
  while (next < values.size()) {
    // The upper end is included, so a run can also be appended after the last anchor.
    const std::size_t rank = pick(0, plain.size());
    // Runs of none, one and many, beside single anchors and erasures.
    const std::size_t count = std::min(values.size() - next, pick(0, 2) == 0 ? pick(0, 40) : 1);
    std::vector<void *> run;
    for (std::size_t i = 0; i < count; ++i)
      run.push_back(&values[next++]);
    std::vector<AnchorTree::Handle> made;
    // A lone value goes through either call, so a run of one must act as a single insertion does.
    // An empty run goes through the run call and must yield no handles and change nothing.
    if (count == 1 && pick(0, 1) == 0)
      made.push_back(list.insertAtRank(rank, run.front()));
    else
      made = list.insertRunAtRank(rank, run);
    ASSERT_EQ(made.size(), count);
    plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(rank), run.begin(), run.end());
    // The returned handles are spliced in at the same rank as the payloads. This holds only if
    // they come back in run order, which the comparison at the end of the round checks.
    handles.insert(handles.begin() + static_cast<std::ptrdiff_t>(rank), made.begin(), made.end());
    // About one round in five erases a single anchor. Handles of the others must stay valid across
    // this and across later insertions.
    if (!plain.empty() && pick(0, 4) == 0) {
      const std::size_t gone = pick(0, plain.size() - 1);
      list.erase(handles[gone]);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(gone));
      handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(gone));
    }
    ASSERT_EQ(list.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(AnchorTree::payload(handles[i]), plain[i]);
      ASSERT_EQ(list.rankOf(handles[i]), i);
      ASSERT_EQ(list.at(i), handles[i]);
    }
  }
}

TEST(AnchorTree, SearchesNearTheLastOneFollowEveryEdit) {
  std::mt19937 random(31);
  const auto pick = positionPicker(random);
  AnchorTree tree;
  std::vector<PlainAnchor> plain; // in tree order
  // The size is signed so that size() - 1 and offsets below zero can be clamped. In std::size_t, 2
  // - 6 would wrap to a huge rank.
  auto size = [&] { return static_cast<Position>(plain.size()); };
  auto after = [&](Position p) {
    return std::find_if(plain.begin(), plain.end(),
                        [&](const PlainAnchor &x) { return x.position > p; });
  };
  Position length = 4000;
  for (int i = 0; i < 400; ++i) {
    const Position p = pick(0, length);
    // The arguments may be evaluated in either order: the tree's insertion doesn't touch the
    // vector, so the iterator from after(p) stays good.
    plain.insert(after(p), {p, tree.insertAt(p, nullptr)});
  }
  for (int step = 0; step < 3000; ++step) {
    // Questions about one stretch, in no order, as readers ask them between edits.
    const Position around = pick(0, size() - 1);
    for (int probe = 0; probe < 12; ++probe) {
      const std::size_t i =
          static_cast<std::size_t>(std::clamp<Position>(around + pick(-6, 6), 0, size() - 1));
      ASSERT_EQ(tree.rankOf(plain[i].handle), i) << "step " << step;
      ASSERT_EQ(tree.at(i), plain[i].handle) << "step " << step;
    }
    // Asking one rank past the end also comes between the nearby searches and the edit, and must
    // give null, not the last anchor.
    ASSERT_EQ(tree.at(plain.size()), nullptr);
    // An edit in that stretch: every way the tree changes, each moving ranks or handles there.
    const std::size_t rank =
        static_cast<std::size_t>(std::clamp<Position>(around + pick(-3, 3), 0, size()));
    // Ranked insertion takes no position, so the expected one is worked out here: with anchors at
    // 30 and 40, rank 1 gives 30, and rank 0 has none before it and gives 0.
    const Position atRank = rank > 0 ? plain[rank - 1].position : 0;
    // The iterator is good only until the vector changes, so a case that uses it does so in its
    // single change.
    const auto place = plain.begin() + static_cast<std::ptrdiff_t>(rank);
    // Range erasure is left out at 40 anchors or fewer. Insertions then outweigh the single
    // erasures, which keeps the list from running empty; picking a place from 0 to size() - 1
    // needs at least one anchor.
    switch (pick(plain.size() > 40 ? 0 : 1, 7)) {
    case 0: {
      // The end is clipped to the list. A rank equal to the size gives an empty range, which must
      // erase nothing.
      const std::size_t last = std::min(plain.size(), rank + static_cast<std::size_t>(pick(1, 5)));
      tree.eraseRanks(rank, last);
      plain.erase(place, plain.begin() + static_cast<std::ptrdiff_t>(last));
      break;
    }
    case 1: // a ranked anchor stands where the one before it does
      plain.insert(place, {atRank, tree.insertAtRank(rank, nullptr)});
      break;
    case 2: {
      const std::vector<void *> payloads(static_cast<std::size_t>(pick(1, 6)), nullptr);
      const std::vector<AnchorTree::Handle> made = tree.insertRunAtRank(rank, payloads);
      std::vector<PlainAnchor> run;
      // The anchors of a run all take the position of the anchor before the run, so their order
      // shows only in their ranks.
      for (AnchorTree::Handle h : made)
        run.push_back({atRank, h});
      plain.insert(place, run.begin(), run.end());
      break;
    }
    case 3: {
      const Position p = pick(0, length);
      plain.insert(after(p), {p, tree.insertAt(p, nullptr)});
      break;
    }
    case 4: {
      // The rank may be the slot after the last anchor, which is fine for inserting but names no
      // anchor to erase, so it falls back to the last one.
      const std::size_t i = std::min(rank, plain.size() - 1);
      tree.erase(plain[i].handle);
      plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
    case 5: {
      const std::size_t i = std::min(rank, plain.size() - 1);
      // Anchors start about ten characters apart, 400 over 4000, so a shift of up to 30 sometimes
      // stays between the neighbours and sometimes passes them. Both outcomes of the move get
      // exercised.
      const Position p = std::clamp<Position>(plain[i].position + pick(-30, 30), 0, length);
      const AnchorTree::Handle h = tree.move(plain[i].handle, p);
      const bool inPlace = (i == 0 || plain[i - 1].position <= p) &&
                           (i + 1 == plain.size() || p <= plain[i + 1].position);
      if (inPlace) {
        plain[i] = {p, h};
      } else {
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(i));
        plain.insert(after(p), {p, h});
      }
      break;
    }
    case 6: {
      const Position p = pick(0, length), n = pick(1, 20);
      // Text edits change positions but not ranks, so what the tree remembers of the last search
      // must still give the same handles afterwards.
      tree.textInserted(p, n);
      for (PlainAnchor &x : plain)
        x.position += x.position > p ? n : 0;
      length += n;
      break;
    }
    default: {
      const Position a = pick(0, length), b = std::min(length, a + pick(0, 30));
      tree.textDeleted(a, b);
      for (PlainAnchor &x : plain)
        x.position = x.position >= b ? x.position - (b - a) : std::min(x.position, a);
      length -= b - a;
    }
    }
    ASSERT_EQ(tree.size(), plain.size()) << "step " << step;
  }
  // Positions are compared once, after all steps, while the probes of each step compare ranks and
  // handles.
  for (std::size_t i = 0; i < plain.size(); ++i)
    ASSERT_EQ(tree.positionOf(plain[i].handle), plain[i].position);
}

TEST(TextRope, TextStylesAndClassCountsMatchAPlainString) {
  std::mt19937 random(5);
  const auto pick = positionPicker(random);
  // Latin-1 text is held a byte a character until a wider character arrives: a quarter of the
  // insertions bring one.
  const std::u16string narrowAlphabet = u"ab\r\x05\x07\x13\x14\x15\x01\u00e9";
  // The last character takes two UTF-16 units and picks are made by unit, so half of a pair can
  // arrive alone or out of order. The rope must keep such units just as they came.
  const std::u16string wideAlphabet = narrowAlphabet + u"\u20ac\U0001F600";
  TextRope rope;
  std::u16string plain;
  std::vector<std::uint32_t> styles;
  for (int step = 0; step < 3000; ++step) {
    int op = static_cast<int>(pick(0, 3));
    if (op <= 1) {
      Position p = pick(0, static_cast<Position>(plain.size()));
      std::u16string text;
      const std::u16string &alphabet = pick(0, 3) == 0 ? wideAlphabet : narrowAlphabet;
      // One insertion in five may run to 1500 characters and the rest stay within 8, mixing small
      // edits with ones far larger.
      for (Position n = pick(1, pick(0, 4) == 0 ? 1500 : 8); n > 0; --n)
        text += alphabet[pick(0, static_cast<Position>(alphabet.size()) - 1)];
      // One style, or two runs of their own (the second may be empty).
      const std::uint32_t style = static_cast<std::uint32_t>(pick(0, 3));
      const std::uint32_t other = static_cast<std::uint32_t>(pick(0, 3));
      const Position split = op == 0 ? static_cast<Position>(text.size())
                                     : pick(0, static_cast<Position>(text.size()));
      rope.insert(
          p, text,
          std::vector<StyledRun>{{split, RunStyle{style, 0}},
                                 {static_cast<Position>(text.size()) - split, RunStyle{other, 0}}});
      plain.insert(static_cast<std::size_t>(p), text);
      // All of the text first gets the second style, then the part before the split is
      // overwritten. For 8 characters split at 3, the first 3 carry style and the other 5 carry
      // other.
      std::vector<std::uint32_t> added(text.size(), other);
      std::fill(added.begin(), added.begin() + split, style);
      styles.insert(styles.begin() + p, added.begin(), added.end());
    } else if (op == 2) {
      Position a = pick(0, static_cast<Position>(plain.size()));
      // Clipping to the end makes the range empty when a is the length, so erasing nothing is
      // tried too.
      Position b = std::min<Position>(static_cast<Position>(plain.size()), a + pick(0, 700));
      rope.erase(a, b);
      plain.erase(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
      styles.erase(styles.begin() + a, styles.begin() + b);
    } else {
      Position a = pick(0, static_cast<Position>(plain.size()));
      Position b = std::min<Position>(static_cast<Position>(plain.size()), a + pick(0, 50));
      // Inserted styles are 0 to 3, so adding ten keeps the last digit as the inserted style and
      // counts restylings in the rest: 23 is style 3 restyled twice. Applying the function twice
      // to one piece would show as a surplus ten.
      rope.restyle(a, b, [](RunStyle s) { return RunStyle{s.charFormat + 10, 0}; });
      for (Position i = a; i < b; ++i)
        styles[i] += 10;
    }
    ASSERT_EQ(rope.length(), static_cast<Position>(plain.size()));
    ASSERT_EQ(rope.text(0, rope.length()), plain) << "step " << step;
    // Every character's style, and runs joined wherever neighbours share one.
    std::vector<std::uint32_t> each;
    for (const StyledRun &run : rope.runs(0, rope.length())) {
      // An empty run, or two neighbours with equal style, would vanish once expanded to one style
      // per character, so both are ruled out before the expansion.
      ASSERT_GT(run.length, 0) << "step " << step;
      ASSERT_TRUE(each.empty() || each.back() != run.style.charFormat) << "step " << step;
      each.insert(each.end(), static_cast<std::size_t>(run.length), run.style.charFormat);
    }
    ASSERT_EQ(each, styles) << "step " << step;
    // The probe needs a character to stand on, and with no text its range would be 0 to -1.
    if (plain.empty())
      continue;
    Position probe = pick(0, static_cast<Position>(plain.size()) - 1);
    ASSERT_EQ(rope.at(probe), plain[probe]);
    ASSERT_EQ(rope.styleAt(probe).charFormat, styles[probe]) << "step " << step;
    const TextRope::ClassCounts all = rope.countsBefore(probe);
    for (CharClass k : {CharClass::ParagraphEnd, CharClass::CommentMark, CharClass::TableMark,
                        CharClass::FieldEnd, CharClass::LineEnd, CharClass::Picture}) {
      std::size_t before = 0;
      for (Position i = 0; i < probe; ++i)
        before += inClass(plain[i], k) ? 1 : 0;
      // The count leaves out the character at the probe, while the search forward includes it.
      // With members of a class at 1 and 3 and the probe at 1, the count is 0 and the next is 1.
      // When none is left the answer is -1.
      ASSERT_EQ(rope.countBefore(k, probe), before);
      // All classes counted in one call must agree with each class counted on its own; the enum's
      // value is the index.
      ASSERT_EQ(all[static_cast<int>(k)], before);
      Position next = rope.nextOf(k, probe);
      Position expected = -1;
      for (Position i = probe; i < static_cast<Position>(plain.size()) && expected < 0; ++i)
        if (inClass(plain[i], k))
          expected = i;
      ASSERT_EQ(next, expected);
    }
  }
}

// A reading remembers the chunk it landed in, so that the next one nearby reads there: texts,
// runs, styles and counts asked around one place, each edit in between, must be those of the
// story as it now stands, at the chunk's edges too.
TEST(TextRope, ReadingsNearTheLastOneFollowEveryEdit) {
  std::mt19937 random(17);
  const auto pick = positionPicker(random);
  const std::u16string alphabet = u"abc\r\x05\x07\x13\x15";
  std::u16string plain;
  std::vector<std::uint32_t> styles;
  TextRope rope;
  auto insert = [&](Position at, Position length) {
    std::u16string text;
    for (Position n = length; n > 0; --n)
      text += alphabet[pick(0, static_cast<Position>(alphabet.size()) - 1)];
    const std::uint32_t style = static_cast<std::uint32_t>(pick(0, 3));
    rope.insert(at, text, RunStyle{style, 0});
    plain.insert(static_cast<std::size_t>(at), text);
    styles.insert(styles.begin() + at, text.size(), style);
  };
  // Many chunks, each of several runs.
  for (int i = 0; i < 200; ++i)
    insert(pick(0, static_cast<Position>(plain.size())), pick(20, 200));
  auto size = [&] { return static_cast<Position>(plain.size()); };
  for (int step = 0; step < 600; ++step) {
    const Position around = pick(0, size());
    for (int probe = 0; probe < 12; ++probe) {
      const Position start = std::clamp<Position>(around + pick(-300, 300), 0, size());
      // Every third probe may span up to 900 characters and the others up to 40, so readings both
      // stay near one place and reach well beyond it. A start at the end of the story gives an
      // empty range.
      const Position end = std::min(size(), start + pick(0, probe % 3 == 0 ? 900 : 40));
      ASSERT_EQ(rope.text(start, end), plain.substr(start, end - start)) << "step " << step;
      std::vector<std::uint32_t> each;
      // Runs must be cut to the asked range: a run reaching past either end would make the
      // expansion longer than end - start.
      for (const StyledRun &run : rope.runs(start, end))
        each.insert(each.end(), static_cast<std::size_t>(run.length), run.style.charFormat);
      ASSERT_EQ(each, std::vector<std::uint32_t>(styles.begin() + start, styles.begin() + end))
          << "step " << step;
      const TextRope::ClassCounts counts = rope.countsBefore(end);
      for (CharClass k : {CharClass::ParagraphEnd, CharClass::CommentMark, CharClass::TableMark}) {
        const auto before = static_cast<std::size_t>(std::count_if(
            plain.begin(), plain.begin() + end, [&](char16_t c) { return inClass(c, k); }));
        ASSERT_EQ(counts[static_cast<int>(k)], before) << "step " << step;
      }
      // The end of the story is a valid bound for ranges and counts but has no character or style
      // of its own.
      if (start < size()) {
        ASSERT_EQ(rope.at(start), plain[start]) << "step " << step;
        ASSERT_EQ(rope.styleAt(start).charFormat, styles[start]) << "step " << step;
      }
    }
    // An edit where the readings were: the chunks they landed in change, split, join or go.
    switch (pick(0, 2)) {
    case 0:
      insert(around, pick(1, pick(0, 3) == 0 ? 900 : 6));
      break;
    case 1: {
      const Position end = std::min(size(), around + pick(1, 700));
      rope.erase(around, end);
      plain.erase(static_cast<std::size_t>(around), static_cast<std::size_t>(end - around));
      styles.erase(styles.begin() + around, styles.begin() + end);
      break;
    }
    default: {
      const Position end = std::min(size(), around + 40);
      // Adding one can make a run equal to its neighbour, as when 1 beside 2 becomes 2 beside 2,
      // so restyling can change where runs begin as well as their styles.
      rope.restyle(around, end, [](RunStyle s) { return RunStyle{s.charFormat + 1, 0}; });
      for (Position i = around; i < end; ++i)
        ++styles[i];
    }
    }
  }
}

// A search remembers where it ended, so that the next one nearby starts there: answers asked
// around one place, each edit in between, must be those of the story as it now stands.
TEST(TextRope, SearchesNearTheLastOneFollowEveryEdit) {
  std::mt19937 random(11);
  const auto pick = positionPicker(random);
  const std::u16string alphabet = u"abc\r\x05\x07\x13\x15";
  auto randomText = [&](Position length) {
    std::u16string text;
    for (; length > 0; --length)
      text += alphabet[pick(0, static_cast<Position>(alphabet.size()) - 1)];
    return text;
  };
  // Long enough for many chunks, so that a search from the root and one from the last chunk
  // differ.
  std::u16string plain = randomText(20000);
  TextRope rope;
  rope.insert(0, plain, RunStyle{});
  const CharClass classes[] = {CharClass::ParagraphEnd, CharClass::CommentMark,
                               CharClass::TableMark};
  for (int step = 0; step < 400; ++step) {
    const Position around = pick(0, static_cast<Position>(plain.size()));
    for (int probe = 0; probe < 12; ++probe) {
      const Position at =
          std::clamp<Position>(around + pick(-600, 600), 0, static_cast<Position>(plain.size()));
      for (CharClass k : classes) {
        std::size_t before = 0;
        for (Position i = 0; i < at; ++i)
          before += inClass(plain[i], k) ? 1 : 0;
        ASSERT_EQ(rope.countBefore(k, at), before) << "step " << step;
        Position expected = -1;
        for (Position i = at; i < static_cast<Position>(plain.size()) && expected < 0; ++i)
          if (inClass(plain[i], k))
            expected = i;
        // Members are numbered from 0. With before of them in front of at, member number before is
        // the first one at or after it, or -1 if there is none. With members at 3 and 8 and at =
        // 8, before is 1 and the position is 8.
        ASSERT_EQ(rope.positionOf(k, before), expected) << "step " << step;
        Position previous = at - 1;
        while (previous >= 0 && !inClass(plain[previous], k))
          --previous;
        // The backward search leaves out at itself: for members at 3 and 8 it gives 3 from 8. From
        // 0 it gives -1, since the loop above doesn't run.
        ASSERT_EQ(rope.previousOf(k, at), previous) << "step " << step;
      }
    }
    // An edit where the searches were: the chunks they ended in change or go.
    const int op = static_cast<int>(pick(0, 2));
    if (op == 0) {
      const std::u16string text = randomText(pick(1, pick(0, 3) == 0 ? 900 : 6));
      rope.insert(around, text, RunStyle{});
      plain.insert(static_cast<std::size_t>(around), text);
    } else if (op == 1) {
      const Position end =
          std::min<Position>(static_cast<Position>(plain.size()), around + pick(1, 700));
      rope.erase(around, end);
      plain.erase(static_cast<std::size_t>(around), static_cast<std::size_t>(end - around));
    } else {
      // Restyling changes no character, so the plain string stays as it is and every later answer
      // must be unaffected.
      rope.restyle(around, std::min<Position>(static_cast<Position>(plain.size()), around + 40),
                   [](RunStyle s) {
                     return RunStyle{s.charFormat + 1, 0};
                   });
    }
  }
}

} // namespace
