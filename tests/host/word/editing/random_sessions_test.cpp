// Long random editing sessions over a document with a table, comments and fields: whatever the
// verbs do or refuse, the document stays sound and the selection stays in its story.
#include "editing_fixture.h"

#include "host/word/editing/clipboard.h"
#include "host/word/editing/editing_error.h"
#include "host/word/editing/field_edits.h"
#include "host/word/editing/go_to.h"
#include "host/word/editing/word_codes.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace host::word;
using word_test::Editing;

// Drives one selection through 40 sessions of 150 random steps, each session over a freshly built
// document. A step draws a verb and its arguments from one shared generator and runs it; editing
// and model errors count as allowed refusals and are swallowed. The checks run after refused steps
// too, so a verb that throws halfway must still leave a sound document and a selection inside its
// story.
TEST(RandomSessions, DocumentsStaySound) {
  // The generator runs on across sessions, so one added or removed draw changes what follows,
  // later sessions included. The fixed seed repeats a run only with the same standard library,
  // since the distributions' algorithms are left to the implementation.
  std::mt19937 random(16);
  const int units[] = {unit::Character, unit::Word,  unit::Paragraph,
                       unit::Line,      unit::Story, unit::Cell};
  for (int session = 0; session < 40; ++session) {
    Editing e(u"one two\rx,y,z\rp,q,r\rthree four");
    e.doc.convertTextToTable({8, 19}, u',');
    e.doc.addComment({0, 3}, u"c1", u"A");
    // Position 5 counts the comment mark just placed at 3: o0 n1 e2, mark 3, blank 4. The field
    // therefore lands right before "two".
    e.doc.insertField(5, u"SEQ s", u"1");
    e.doc.trackRevisions = session % 3 == 0;
    std::uniform_int_distribution<int> verb(0, 21), count(-2, 3), pickUnit(0, 5);
    for (int step = 0; step < 150; ++step) {
      // The length is read afresh at each call because verbs change the text and can move the
      // selection to another story.
      auto position = [&] {
        return std::uniform_int_distribution<Position>(0, e.doc.length(e.sel.story()))(random);
      };
      int u = units[pickUnit(random)];
      bool extend = random() % 2 == 0;
      int v = verb(random);
      try {
        switch (v) {
        case 0:
          // The draws are not sorted, so start may exceed end here; the check after the step still
          // wants start <= end.
          e.sel.setRange(position(), position());
          break;
        case 1:
          e.sel.moveLeft(u, count(random), extend);
          break;
        case 2:
          e.sel.moveRight(u, count(random), extend);
          break;
        case 3:
          // Draws its own unit instead of using u, because a vertical move raises for units such
          // as Word.
          e.sel.moveDown(random() % 2 ? unit::Line : unit::Paragraph, count(random), extend);
          break;
        case 4:
          e.sel.moveUp(random() % 2 ? unit::Line : unit::Paragraph, count(random), extend);
          break;
        case 5:
          e.sel.typeText(random() % 4 ? u"ab " : u"\r");
          break;
        case 6:
          // Shifts the drawn -2..3 to 0..5, so a delete of zero units is tried but a negative one
          // is not.
          e.sel.deleteUnits(random() % 2 ? unit::Character : unit::Word, count(random) + 2);
          break;
        case 7:
          e.sel.typeBackspace();
          break;
        case 8:
          e.sel.expand(u);
          break;
        case 9:
          e.sel.insertAfter(u"z");
          break;
        case 10:
          copySelection(e.sel);
          break;
        case 11:
          pasteAtSelection(e.sel);
          break;
        case 12:
          addField(e.sel, e.range(), field_type::Comments, std::nullopt, extend);
          break;
        case 13:
          if (random() % 2)
            nextField(e.sel);
          else
            previousField(e.sel);
          break;
        case 14:
          if (random() % 2)
            e.sel.openCommentsPane();
          else
            e.sel.closeCommentsPane();
          break;
        case 15:
          if (random() % 2)
            e.sel.nextCell();
          else
            e.sel.previousCell();
          break;
        case 16:
          if (random() % 2)
            e.sel.insertRowAbove();
          else
            e.sel.deleteRows();
          break;
        case 17:
          e.sel.homeKey(random() % 2 ? unit::Line : unit::Story, extend);
          break;
        case 18:
          e.sel.endKey(random() % 2 ? unit::Line : unit::Story, extend);
          break;
        case 19:
          e.doc.addComment(e.range(), u"new", u"N");
          break;
        case 20:
          updateFieldsIn(e.doc, e.session, e.range());
          break;
        default:
          e.sel.setText(u"T");
          break;
        }
      } catch (const EditingError &) {
      } catch (const ModelError &) {
      }
      std::string broken = word_test::brokenInvariant(e.doc);
      ASSERT_EQ(broken, "") << "session " << session << " step " << step << " verb " << v;
      TextRange r = e.range();
      Position length = e.doc.length(e.sel.story());
      ASSERT_TRUE(r.start >= 0 && r.start <= r.end && r.end <= length)
          << "session " << session << " step " << step << " verb " << v;
    }
  }
}

} // namespace
