// The C API at the dispatcher: each command reached through the exported "wdCommandDispatch",
// with its operands laid out as the add-in lays them out, and Word's results.
#include "automation_test_support.h"
#include "support/temp_dir.h"
#include "support/word_engine_harness.h"

#include "host/ui/top_level_windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

using namespace kivo_test;
using host::word::capi::WordCommandOperand;
namespace type = host::word::capi::operand_type;

// A global, because the exported command is a plain C function without a context to count in. The
// test that uses it sets it back to 0 first.
int commandRuns = 0;

} // namespace

// A command of the test program, registered by name as an add-in registers its commands.
extern "C" __attribute__((visibility("default"))) short kivoTestCountingCommand() {
  ++commandRuns;
  return 0;
}

namespace {

// One command's operands, built the way the add-in's command buffer builds them.
class CommandCall {
public:
  // Positional arguments carry field id 0 and no mode bits, so their order alone tells them apart.
  // Fields carry an id and a direction.
  CommandCall &shortArgument(std::int16_t value) { return add(value, type::Short, 0); }
  CommandCall &longArgument(std::int32_t value) { return add(value, type::Long, 0); }
  // The size counts the terminating zero: ";" is passed with size 2.
  CommandCall &textArgument(const std::string &value) {
    return addText(value, 0, 0, static_cast<std::uint16_t>(value.size() + 1));
  }
  CommandCall &shortField(int id, std::int16_t value) {
    return add(value, type::Short | type::ModeIn, static_cast<std::uint16_t>(id));
  }
  // Starts at 0 and is filled in place by the command. The one-argument shortField reads it after
  // the run.
  CommandCall &outShortField(int id) {
    return add(std::int16_t{0}, type::Short | type::ModeOut, static_cast<std::uint16_t>(id));
  }
  CommandCall &textField(int id, const std::string &value) {
    return addText(value, type::ModeIn, id, static_cast<std::uint16_t>(value.size() + 1));
  }
  // The zero-filled buffer belongs to this object; the size tells the command how much it may
  // write.
  CommandCall &outTextField(int id, std::uint16_t size) {
    return addText(std::string(size, '\0'), type::ModeOut, id, size);
  }

  // Runs as a statement.
  short run(short command) { return dispatch(command, nullptr); }
  // Runs as a function with a short, long or text result.
  short runForNumber(short command, std::uint16_t resultType) {
    // The type asked for goes into the result operand, and numberResult later reads the value by
    // that same type.
    result_ = WordCommandOperand{0, 0, resultType, 0, 0};
    return dispatch(command, &result_);
  }
  short runForText(short command, std::uint16_t size) {
    // The buffer gets its full length before its address is taken, since resizing it afterwards
    // could move it.
    resultBuffer_.assign(size, '\0');
    result_ = WordCommandOperand{reinterpret_cast<std::uintptr_t>(resultBuffer_.data()), size,
                                 type::String, 0, 0};
    return dispatch(command, &result_);
  }

  // The low four bits of the type word tell a short from a long. A short fills two bytes, which
  // the cast then sign-extends: 0xFFFF is first read as 65535 and becomes -1, the answer many
  // commands give for "yes".
  std::int32_t numberResult() const {
    std::int32_t value = 0;
    std::memcpy(&value, &result_.value, (result_.typeWord & 0xF) == type::Short ? 2 : 4);
    return (result_.typeWord & 0xF) == type::Short ? static_cast<std::int16_t>(value) : value;
  }
  // Going through c_str ends the text at its first zero, leaving out the rest of the buffer.
  std::string textResult() const { return resultBuffer_.c_str(); }
  // With one argument this reads a field back; the overload with a value adds one. The same goes
  // for textField.
  std::int16_t shortField(int id) const {
    std::int16_t value = 0;
    std::memcpy(&value, &find(id).value, sizeof value);
    return value;
  }
  std::string textField(int id) const {
    // For texts the operand's value is the address of the buffer, so it is turned back into a
    // pointer.
    return reinterpret_cast<const char *>(static_cast<std::uintptr_t>(find(id).value));
  }

private:
  // Copies the value into the first bytes of a zeroed operand, so the bytes beyond a short stay
  // zero.
  template <class T> CommandCall &add(T value, std::uint16_t typeWord, std::uint16_t id) {
    WordCommandOperand operand{0, 0, typeWord, id, 0};
    std::memcpy(&operand.value, &value, sizeof value);
    operands_.push_back(operand);
    return *this;
  }
  CommandCall &addText(const std::string &value, std::uint16_t mode, int id, std::uint16_t size) {
    // A deque leaves its elements in place when it grows at the end. In a vector the strings could
    // move, and short ones, which may keep their characters inside the object, would leave earlier
    // operands with stale addresses.
    std::string &buffer = buffers_.emplace_back(value);
    // Grown before the address is taken. The buffer has at least one byte beyond the text: an out
    // field of size 10 gets 11 bytes and still states 10.
    buffer.resize(std::max<std::size_t>(size, value.size() + 1), '\0');
    operands_.push_back(WordCommandOperand{reinterpret_cast<std::uintptr_t>(buffer.data()), size,
                                           static_cast<std::uint16_t>(type::String | mode),
                                           static_cast<std::uint16_t>(id), 0});
    return *this;
  }
  // Returns the first operand with this id. An id that was not added is a mistake in the test, so
  // it throws instead of giving a default.
  const WordCommandOperand &find(int id) const {
    for (const WordCommandOperand &operand : operands_) {
      if (operand.fieldId == id) {
        return operand;
      }
    }
    throw std::runtime_error("no such field");
  }
  short dispatch(short command, WordCommandOperand *result) {
    // The entry point is looked up as an export, the way an add-in reaches it, so a lost export
    // fails here with a clear message.
    auto entry = exportedCommandDispatch();
    if (entry == nullptr) {
      ADD_FAILURE() << "wdCommandDispatch is not exported";
      return -1;
    }
    // The operands go in as one array that the command may write to, which is how out fields come
    // back. A null result marks a statement.
    return entry(command, 2, static_cast<short>(operands_.size()), operands_.data(), result);
  }

  // The operands hold addresses into buffers_, so both must live through the dispatch. The builder
  // methods return references, and a temporary CommandCall lasts to the end of its full
  // expression.
  std::vector<WordCommandOperand> operands_;
  std::deque<std::string> buffers_;
  WordCommandOperand result_{};
  std::string resultBuffer_;
};

// Each test starts with "Alpha beta\rGamma\r" before the document's own last paragraph mark. So
// "beta" is 6 to 10, "Gamma" starts at 11 and the length is 18.
class CommandDispatchTest : public ::testing::Test {
protected:
  CommandDispatchTest() {
    document = addDocument(word.application());
    wordCall(rangeOf(document, 0, 0), &Range::InsertAfter, Bstr(u"Alpha beta\rGamma\r").get());
  }
  std::u16string selectionText() {
    // The start and the end come from two commands of the API, but the text between them is read
    // from the model, so the tests compare the selection with the real content.
    CommandCall start;
    CommandCall end;
    start.runForNumber(33135, type::Long);
    end.runForNumber(33136, type::Long);
    return word.engine().active()->model().rawText({start.numberResult(), end.numberResult()});
  }

  WordEngineHarness word;
  ComPtr<Document> document;
};

TEST_F(CommandDispatchTest, UnknownCommandsAndABusyWordAnswerTheirFixedCodes) {
  EXPECT_EQ(CommandCall().run(9999), host::word::capi::kUnknownCommand);
  // While the flag is set, a command that otherwise works answers the busy code; once cleared, the
  // same call succeeds.
  word.engine().commandApi.busy = true;
  EXPECT_EQ(CommandCall().runForNumber(33135, type::Long), host::word::capi::kBusy);
  word.engine().commandApi.busy = false;
  EXPECT_EQ(CommandCall().runForNumber(33135, type::Long), 0);
}

TEST_F(CommandDispatchTest, MainWindowHandleIsTheWindowOfWord) {
  CommandCall call;
  ASSERT_EQ(call.runForNumber(33249, type::Long), 0);
  EXPECT_NE(call.numberResult(), 0);
  EXPECT_EQ(static_cast<std::uint32_t>(call.numberResult()),
            host::ui::FindWindow(nullptr, "Microsoft Word"));
  // The window's title is the application's caption, as the add-in finds the window by it.
  wordCall(word.application(), &Application::put_Caption, Bstr(u"Kivo - Word").get());
  // The handle is the one read before the caption changed, so renaming must keep the same window.
  EXPECT_EQ(static_cast<std::uint32_t>(call.numberResult()),
            host::ui::FindWindow(nullptr, "Kivo - Word"));
}

TEST_F(CommandDispatchTest, SelectionRangeIsSetAndReadBack) {
  ASSERT_EQ(CommandCall().longArgument(6).longArgument(10).run(33137), 0);
  EXPECT_EQ(selectionText(), u"beta");
  // Beyond the story clamps; a negative position fails.
  ASSERT_EQ(CommandCall().longArgument(12).longArgument(500).run(33137), 0);
  // The end of 500 is cut to the story's length of 18, which takes in both closing paragraph
  // marks.
  EXPECT_EQ(selectionText(), u"amma\r\r");
  EXPECT_NE(CommandCall().longArgument(-1).longArgument(2).run(33137), 0);
}

TEST_F(CommandDispatchTest, RangeTextIsTheRawCharactersAsUtf8) {
  // The field takes nine raw characters: begin mark, five of code, separator, the result "1" and
  // end mark. That is the range read below.
  word.engine().active()->model().insertField(0, u"SEQ x", u"1");
  CommandCall call;
  call.longArgument(0).longArgument(9);
  ASSERT_EQ(call.runForText(33138, 64), 0);
  // The literal is split because a hex escape takes in the digits that follow it, and "\x141"
  // would be one escape.
  EXPECT_EQ(call.textResult(), "\x13SEQ x\x14"
                               "1\x15");
  // A buffer too small cuts the text to fit with its terminator.
  CommandCall small;
  small.longArgument(0).longArgument(9);
  // A size of 4 leaves three characters and the terminator.
  ASSERT_EQ(small.runForText(33138, 4), 0);
  EXPECT_EQ(small.textResult(), "\x13SE");
}

TEST_F(CommandDispatchTest, BookmarksAreAddedGoneToAndDeleted) {
  ASSERT_EQ(CommandCall().longArgument(0).longArgument(5).run(33137), 0);
  // Field 1 holds the name, and a second field set to 1 picks the action: 152 adds, 11 goes to the
  // bookmark, 645 deletes it.
  ASSERT_EQ(CommandCall().textField(1, "First").shortField(152, 1).run(168), 0);
  // Moves the selection away first, so that finding "Alpha" selected afterwards proves the jump.
  ASSERT_EQ(CommandCall().longArgument(11).longArgument(11).run(33137), 0);
  ASSERT_EQ(CommandCall().textField(1, "First").shortField(11, 1).run(168), 0);
  EXPECT_EQ(selectionText(), u"Alpha");
  ASSERT_EQ(CommandCall().textField(1, "First").shortField(645, 1).run(168), 0);
  EXPECT_EQ(word.engine().active()->model().bookmark(u"First"), nullptr);
  EXPECT_NE(CommandCall().textField(1, "First").shortField(11, 1).run(168), 0);
}

TEST_F(CommandDispatchTest, StoredFlagsAreWrittenAndReadThroughTheirFields) {
  struct Case {
    short command;
    int field;
  };
  // Both values are written and read back, so a field that answered a constant would fail one of
  // the checks.
  for (Case c : {Case{197, 208}, Case{209, 342}}) {
    ASSERT_EQ(CommandCall().shortField(c.field, 1).run(c.command), 0);
    CommandCall on;
    ASSERT_EQ(on.outShortField(c.field).run(c.command), 0);
    EXPECT_EQ(on.shortField(c.field), 1) << c.command;
    ASSERT_EQ(CommandCall().shortField(c.field, 0).run(c.command), 0);
    CommandCall off;
    ASSERT_EQ(off.outShortField(c.field).run(c.command), 0);
    EXPECT_EQ(off.shortField(c.field), 0) << c.command;
  }
  EXPECT_EQ(wordGet(document, &Document::get_TrackRevisions), VARIANT_FALSE);
}

TEST_F(CommandDispatchTest, ViewStatesAnswerTheViewShownAndSwitchToIt) {
  // Run as a function, the command asks whether its view is shown: -1 for yes, 0 for no. Run as a
  // statement, as below, it switches to that view.
  auto state = [](short command) {
    CommandCall call;
    call.runForNumber(command, type::Short);
    return call.numberResult();
  };
  EXPECT_EQ(state(32885), -1); // print layout by default
  EXPECT_EQ(state(32883), 0);
  ASSERT_EQ(CommandCall().run(32883), 0);
  EXPECT_EQ(state(32883), -1);
  EXPECT_EQ(state(32885), 0);
  auto view = wordGet(wordGet(document, &Document::get_ActiveWindow), &Window::get_View);
  EXPECT_EQ(wordGet(view, &View::get_Type), wdNormalView);
}

TEST_F(CommandDispatchTest, TableSeparatorIsSetAndRead) {
  CommandCall initial;
  ASSERT_EQ(initial.runForText(33248, 5), 0);
  EXPECT_EQ(initial.textResult(), "\t");
  // The same command sets the separator when given a text argument and returns it when run as a
  // function.
  ASSERT_EQ(CommandCall().textArgument(";").run(33248), 0);
  CommandCall changed;
  ASSERT_EQ(changed.runForText(33248, 5), 0);
  EXPECT_EQ(changed.textResult(), ";");
}

TEST_F(CommandDispatchTest, DocumentsFolderIsTheSettingOrHome) {
  // The setting is written through the object model and read through the C API, so the two must
  // share it.
  wordCall(wordGet(word.application(), &Application::get_Options), &Options::put_DefaultFilePath, 0,
           Bstr(u"/data/reports").get());
  CommandCall call;
  ASSERT_EQ(call.textField(406, "DOC-PATH").outTextField(313, 300).run(225), 0);
  EXPECT_EQ(call.textField(313), "/data/reports");
}

TEST_F(CommandDispatchTest, WindowsAreCountedAndCycled) {
  addDocument(word.application());
  CommandCall count;
  ASSERT_EQ(count.runForNumber(32826, type::Short), 0);
  EXPECT_EQ(count.numberResult(), 2);
  auto activeName = [&] {
    return wordGet(wordGet(word.application(), &Application::get_ActiveDocument),
                   &Document::get_Name);
  };
  EXPECT_EQ(activeName(), u"Document2");
  ASSERT_EQ(CommandCall().run(22), 0);
  // With two windows, command 22 steps from Document2 to Document1 and then wraps back.
  EXPECT_EQ(activeName(), u"Document1");
  ASSERT_EQ(CommandCall().run(22), 0);
  EXPECT_EQ(activeName(), u"Document2");
}

TEST_F(CommandDispatchTest, RegisteredCommandsRunByName) {
  commandRuns = 0;
  // The name is exported but not yet registered, so running it fails; the count of 1 further down
  // shows that it did not run here.
  EXPECT_NE(CommandCall().textField(1, "kivoTestCountingCommand").shortField(501, 1).run(215), 0);
  ASSERT_EQ(CommandCall().shortArgument(7).textArgument("kivoTestCountingCommand").run(33142), 0);
  ASSERT_EQ(CommandCall().textField(1, "kivoTestCountingCommand").shortField(501, 1).run(215), 0);
  EXPECT_EQ(commandRuns, 1);
  // Application.Run reaches the same command.
  Variant none = missing();
  wordGet(word.application(), &Application::Run, Bstr(u"kivoTestCountingCommand").get(), &none,
          &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none,
          &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &none,
          &none, &none, &none);
  EXPECT_EQ(commandRuns, 2);
  // Registering needs an export of that name, and an unknown one is refused at once.
  EXPECT_NE(CommandCall().shortArgument(7).textArgument("noSuchExport").run(33142), 0);
}

// A plain TEST without the fixture, so there is no engine while the command runs.
TEST(CommandDispatch, WithoutARunningWordEveryCommandFails) {
  EXPECT_EQ(CommandCall().runForNumber(33135, type::Long), host::word::capi::kCommandFailed);
}

} // namespace

namespace {

class SelectionCommandTest : public CommandDispatchTest {
protected:
  void select(std::int32_t start, std::int32_t end) {
    ASSERT_EQ(CommandCall().longArgument(start).longArgument(end).run(33137), 0);
  }
  // The default count of -1 sends no operands at all, and `extend` is then ignored. The status is
  // checked here, so the value returned is the command's own answer, such as -1 for "moved" and 0
  // for "did not move".
  short function(short command, std::int16_t count = -1, std::int16_t extend = 0) {
    CommandCall call;
    if (count >= 0) {
      call.shortArgument(count).shortArgument(extend);
    }
    EXPECT_EQ(call.runForNumber(command, type::Short), 0) << command;
    return static_cast<short>(call.numberResult());
  }
  host::word::Document &model() { return word.engine().active()->model(); }
  std::u16string allText() { return model().rawText({0, model().length()}); }
};

TEST_F(SelectionCommandTest, TablesAreMadeWalkedGrownAndTurnedBackIntoText) {
  // "Alpha\tbeta\rGamma\r": two paragraphs become a table of two rows.
  select(5, 6);
  ASSERT_EQ(CommandCall().textArgument("\t").run(32786), 0);
  // Covers both paragraphs with their marks: "Alpha\tbeta\r" is 11 characters and "Gamma\r" is 6.
  select(0, 17);
  ASSERT_EQ(CommandCall().shortArgument(1).run(127), 0);
  host::word::Document &document = model();
  ASSERT_EQ(document.tables().size(), 1u);
  EXPECT_EQ(document.tables()[0]->rowCount(), 2u);

  select(0, 0);
  EXPECT_EQ(function(32975), -1); // to "beta"
  EXPECT_EQ(function(32975), -1); // to the second row, one cell wide
  EXPECT_EQ(function(32975), 0);  // no cell after the last
  EXPECT_EQ(function(32976), -1);

  // Adds a row, and the next command takes one away: 2, 3, 2.
  ASSERT_EQ(CommandCall().run(131), 0);
  EXPECT_EQ(document.tables()[0]->rowCount(), 3u);
  ASSERT_EQ(CommandCall().run(134), 0);
  EXPECT_EQ(document.tables()[0]->rowCount(), 2u);

  ASSERT_EQ(CommandCall().shortArgument(1).run(33163), 0);
  EXPECT_EQ(function(33163), -1);

  // Border and cell fields are kept as given.
  ASSERT_EQ(CommandCall().shortField(275, 1).shortField(355, 6).shortField(171, 3).run(189), 0);
  CommandCall borders;
  // Field 278 was not among those written, and reads as 0 beside the three that were.
  borders.outShortField(275).outShortField(278).outShortField(355).outShortField(171);
  ASSERT_EQ(borders.run(189), 0);
  EXPECT_EQ(borders.shortField(275), 1);
  EXPECT_EQ(borders.shortField(278), 0);
  EXPECT_EQ(borders.shortField(355), 6);
  EXPECT_EQ(borders.shortField(171), 3);
  ASSERT_EQ(CommandCall().textField(236, "1.5\"").run(143), 0);
  CommandCall width;
  ASSERT_EQ(width.outTextField(236, 10).run(143), 0);
  EXPECT_EQ(width.textField(236), "1.5\"");

  ASSERT_EQ(CommandCall().run(139), 0);
  // The separator set here is the one that appears between the cells once the table is text again.
  ASSERT_EQ(CommandCall().textArgument(";").run(33248), 0);
  ASSERT_EQ(CommandCall().shortArgument(3).run(128), 0);
  EXPECT_TRUE(document.tables().empty());
  EXPECT_EQ(allText().substr(0, 17), u"Alpha;beta\rGamma\r");
}

TEST_F(SelectionCommandTest, MovesAnswerWhetherTheSelectionMoved) {
  select(0, 0);
  EXPECT_EQ(function(49152, 1, 0), 0); // nothing to the left of the start
  EXPECT_EQ(function(49153, 2, 0), -1);
  EXPECT_EQ(selectionText(), u"");
  // The selection stood at 2 after the move by two; extending by three keeps that start and gives
  // 2 to 5, "pha".
  EXPECT_EQ(function(49153, 3, 1), -1);
  EXPECT_EQ(selectionText(), u"pha");
  EXPECT_EQ(function(49161, 1, 0), -1); // down a line into "Gamma"
  EXPECT_EQ(function(49164), -1);
  CommandCall start;
  start.runForNumber(33135, type::Long);
  // "Alpha beta\r" is 11 characters, so the selection is at the start of "Gamma".
  EXPECT_EQ(start.numberResult(), 11);
  EXPECT_EQ(function(49158, 1, 0), -1); // up a paragraph
}

TEST_F(SelectionCommandTest, TypingDeletingAndReplacingWork) {
  select(5, 5);
  ASSERT_EQ(CommandCall().textArgument(",").run(32786), 0);
  EXPECT_EQ(allText(), u"Alpha, beta\rGamma\r\r");
  select(0, 0);
  // With nothing selected, the character after the insertion point goes, here the "A".
  ASSERT_EQ(CommandCall().run(32897), 0);
  EXPECT_EQ(allText(), u"lpha, beta\rGamma\r\r");
  // Replace all in the selection: a paragraph mark only inside it.
  select(0, 17);
  // "^l" in the replacement stands for a line break, stored as \v. The five letters "a" in the
  // selection are replaced, and the paragraph marks stay.
  ASSERT_EQ(CommandCall().textField(404, "a").textField(205, "^l").shortField(480, 1).run(117), 0);
  EXPECT_EQ(allText(), u"lph\v, bet\v\rG\vmm\v\r\r");
}

TEST_F(SelectionCommandTest, PictureSizeIsWrittenAndReadInTheCurrentUnit) {
  TempDir folder;
  writePng(folder.path() / "dot.png");
  Variant none = missing();
  Variant at(static_cast<IDispatch *>(rangeOf(document, 0, 0).get()));
  wordGet(wordGet(document, &Document::get_InlineShapes), &InlineShapes::AddPicture,
          Bstr::fromUtf8((folder.path() / "dot.png").string()).get(), &none, &none, &at);
  // An inline picture takes one character of the text, so this selects exactly the picture.
  select(0, 1);
  ASSERT_EQ(CommandCall()
                .shortField(499, 1)
                .textField(565, "2\"")
                .textField(566, "36 pt")
                .textField(180, "0.0")
                .run(187),
            0);
  host::word::Picture &picture = model().pictureByIndex(1);
  // Sizes are kept in points, 72 to the inch, so 2" becomes 144. The height is set by itself and
  // does not follow the width.
  EXPECT_DOUBLE_EQ(picture.data.width, 144.0);
  EXPECT_DOUBLE_EQ(picture.data.height, 36.0);

  wordCall(wordGet(word.application(), &Application::get_Options), &Options::put_MeasurementUnit,
           1);
  CommandCall read;
  ASSERT_EQ(read.outTextField(565, 24).outTextField(178, 24).run(187), 0);
  // The unit is now the centimetre: 144 points are 2 inches, or 5.08 cm.
  EXPECT_EQ(read.textField(565), "5.08 cm");
  // The scale is the percentage of the natural width, cut to a whole number.
  EXPECT_EQ(read.textField(178),
            std::to_string(static_cast<int>(144.0 * 100 / picture.data.naturalWidth)));
  EXPECT_NE(CommandCall().textField(565, "wide").run(187), 0);
}

// A selected linked picture starts at its field's begin character, before the picture itself.
TEST_F(SelectionCommandTest, PictureSizeReachesTheLinkedPictureOfASelectedField) {
  TempDir folder;
  writePng(folder.path() / "dot.png");
  Variant link(true);
  Variant at(static_cast<IDispatch *>(rangeOf(document, 2, 2).get()));
  wordGet(wordGet(document, &Document::get_InlineShapes), &InlineShapes::AddPicture,
          Bstr::fromUtf8((folder.path() / "dot.png").string()).get(), &link, &link, &at);
  const host::word::Field &field = model().fieldByIndex(1);
  const host::word::FieldBounds bounds = model().fieldBounds(field);
  // The end bound is the position of the field's end character, so one more is needed to take it
  // in.
  select(bounds.begin, bounds.end + 1);
  ASSERT_EQ(CommandCall().textField(565, "30 pt").textField(566, "20 pt").run(187), 0);
  EXPECT_DOUBLE_EQ(model().pictureByIndex(1).data.width, 30.0);
  EXPECT_DOUBLE_EQ(model().pictureByIndex(1).data.height, 20.0);

  select(0, 2); // text only
  EXPECT_NE(CommandCall().textField(565, "10 pt").run(187), 0);
  // The failed command must leave the width set before it as it was.
  EXPECT_DOUBLE_EQ(model().pictureByIndex(1).data.width, 30.0);
}

} // namespace
