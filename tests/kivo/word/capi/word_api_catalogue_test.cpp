// The command each wrapper sends: number, dialog options, result type and operands in order.
#include "kivo/word/capi/word_api_commands.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_api_fields.h"
#include "kivo/word/capi/word_api_selection.h"
#include "kivo/word/capi/word_api_tables.h"

#include "kivo/word/command_shape.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kivo_test;

namespace {

// A table of cases, each with a function that calls one or more wrappers and the exact commands
// expected from them. A shape reads as command number, dialog options after the slash, kind of
// result, then operands: T, S and L are plain text, short and long values, F with "=" is a field
// sent in, and F with "?" is a field to be filled, with its text size after "t". The test runs the
// rows one by one against a new dispatcher and compares whole lists, so a missing, extra or
// reordered command fails the row.
struct ShapeCase {
  const char *name;
  std::function<void()> run;
  std::vector<std::string> shapes;
};

// The options that end all four line break rows, whichever way the replacement goes.
const char *kOptionFields = "F480=1 F217=0 F381=0 F203=0 F755=0";

std::string with(const std::string &head, const char *tail) { return head + " " + tail; }

TEST(WordApiCatalogue, WrappersSendTheirCommands) {
  // These locals receive the results of several rows. The rows hold references to them, which is
  // sound because they run before the test returns.
  short a = 0, b = 0;
  KivoString text1, text2;
  char buffer[40];
  WordBorderStyles styles{};
  WordCommand174Record readRecord{};
  // Five different numbers, so that a value sent in the wrong field shows up in the shape.
  const WordCommand174Record record{"Heading", "Body", {1, 2, 3, 4, 5}};
  // Some expected values need a word. Ten characters of range text ask for 31 bytes: three for
  // each and one for the terminator. A caret used as separator is sent doubled, since a single one
  // starts a special code such as "^l" in Word's search. Empty text can leave its field out, as in
  // "picture width only" and "open new". An omitted argument sends no operand: wordCommand32784()
  // has none and wordCommand32784(2) adds S2.
  const ShapeCase cases[] = {
      {"insert row", [] { wordInsertTableRow(); }, {"131/2 stmt"}},
      {"delete row", [] { wordDeleteTableRow(); }, {"134/2 stmt"}},
      {"select row", [] { wordSelectTableRow(); }, {"140/2 stmt"}},
      {"next cell", [] { (void)wordMoveToNextCell(); }, {"32975/2 short"}},
      {"previous cell", [] { (void)wordMoveToPreviousCell(); }, {"32976/2 short"}},
      {"table to text", [] { wordTableToText(3); }, {"128/2 stmt S3"}},
      {"text to table", [] { wordTextToTable(3); }, {"127/2 stmt S3"}},
      {"table to text with separator",
       [] { wordTableToTextWithSeparator(";"); },
       {"33248/2 stmt T';'", "128/2 stmt S3"}},
      {"text to table with separator",
       [] { wordTextToTableWithSeparator("|"); },
       {"33248/2 stmt T'|'", "127/2 stmt S3"}},
      {"get separator", [] { (void)wordGetTableSeparator(); }, {"33248/2 text(5)"}},
      {"headings", [] { wordSetTableHeadings(1); }, {"33163/2 stmt S1"}},
      {"get headings", [] { (void)wordGetTableHeadings(); }, {"33163/2 short"}},
      {"get borders",
       [&] { wordGetBorders(styles, a); },
       {"189/2 stmt F275? F278? F276? F279? F367? F368? F355? F356? F357? F358? F359? F360?"}},
      {"set borders",
       [] {
         // Six different styles show the field order 275, 278, 276, 279, 367, 368, which isn't
         // numeric. The one colour is repeated in fields 355 to 360.
         wordSetBorders({1, 2, 3, 4, 5, 6}, 9);
       },
       {"189/2 stmt F275=1 F278=2 F276=3 F279=4 F367=5 F368=6 F355=9 F356=9 F357=9 F358=9 "
        "F359=9 F360=9"}},
      {"get border pair", [&] { wordGetBorderPair(a, b); }, {"189/2 stmt F276? F279?"}},
      {"set border pair", [] { wordSetBorderPair(1, 0); }, {"189/2 stmt F276=1 F279=0"}},
      {"get cell format",
       [&] { wordGetCellFormat(buffer, a, b); },
       {"143/2 stmt F236?t10", "175/2 stmt F160?", "32975/2 short", "32976/2 short",
        "32975/2 short", "49153/2 short S1 S1", "189/2 stmt F171?"}},
      {"set cell format",
       [] { wordSetCellFormat("1.5", 2, 3); },
       {"143/2 stmt F236='1.5'", "175/2 stmt F160=2", "32975/2 short", "32976/2 short",
        "32975/2 short", "49153/2 short S1 S1", "189/2 stmt F171=3"}},
      {"replace line breaks",
       [] { wordReplaceLineBreaks(';'); },
       {with("117/2 stmt F404='^l' F205=';'", kOptionFields)}},
      {"restore line breaks",
       [] { wordRestoreLineBreaks(';'); },
       {with("117/2 stmt F404=';' F205='^l'", kOptionFields)}},
      {"replace caret",
       [] { wordReplaceLineBreaks('^'); },
       {with("117/2 stmt F404='^l' F205='^^'", kOptionFields)}},
      {"restore caret",
       [] { wordRestoreLineBreaks('^'); },
       {with("117/2 stmt F404='^^' F205='^l'", kOptionFields)}},
      {"selection end", [] { (void)wordGetSelectionEnd(); }, {"33136/2 long"}},
      {"set selection", [] { wordSetSelectionRange(4, 70000); }, {"33137/2 stmt L4 L70000"}},
      {"line start", [] { wordMoveToLineStart(); }, {"49164/2 short"}},
      {"line end", [] { wordMoveToLineEnd(1); }, {"49165/2 stmt S1"}},
      {"lines down", [] { wordMoveLinesDown(2, 1); }, {"49161/2 short S2 S1"}},
      {"lines up", [] { wordMoveLinesUp(2, 0); }, {"49160/2 short S2 S0"}},
      {"paragraphs up", [] { wordMoveParagraphsUp(1, 0); }, {"49158/2 short S1 S0"}},
      {"paragraphs down", [] { wordMoveParagraphsDown(1, 1); }, {"49159/2 short S1 S1"}},
      {"chars left", [] { wordMoveCharsLeft(3, 0); }, {"49152/2 short S3 S0"}},
      {"range text", [] { (void)wordGetRangeText(5, 15); }, {"33138/2 text(31) L5 L15"}},
      {"raw range text",
       [&] { wordGetRawRangeText(0, 9, buffer, 40); },
       {"33138/2 text(40) L0 L9"}},
      {"insert text", [] { wordInsertText("Total"); }, {"32786/2 stmt T'Total'"}},
      {"clear", [] { wordClearSelection(); }, {"32897/2 stmt"}},
      {"selection text", [] { (void)wordGetSelectionText(10); }, {"32789/2 text(286)"}},
      {"bookmark add", [] { wordBookmarkAdd("Mark"); }, {"168/2 stmt F1='Mark' F152=1"}},
      {"bookmark delete", [] { wordBookmarkDelete("Mark"); }, {"168/2 stmt F1='Mark' F645=1"}},
      {"bookmark go to", [] { wordBookmarkGoTo("Mark"); }, {"168/2 stmt F1='Mark' F11=1"}},
      {"mark revisions", [] { wordSetMarkRevisions(0); }, {"197/2 stmt F208=0"}},
      {"get mark revisions", [] { (void)wordGetMarkRevisions(); }, {"197/2 stmt F208?"}},
      {"get option", [] { (void)wordGetOption342(); }, {"209/2 stmt F342?"}},
      {"set option", [] { wordSetOption342(1); }, {"209/2 stmt F342=1"}},
      {"view states",
       [] {
         (void)wordGetViewState(kWordPageView);
         (void)wordGetViewState(kWordNormalView);
         (void)wordGetViewState(kWordOutlineView);
         // Restoring a view sends the number that asks for its state, here 32883, but as a
         // statement without a result.
         wordRestoreViewState(kWordNormalView);
         wordRestoreViewState(kWordOutlineView);
       },
       {"32885/2 short", "32883/2 short", "32884/2 short", "32883/2 stmt", "32884/2 stmt"}},
      {"documents path",
       [] { (void)wordGetDocumentsPath(); },
       {"225/2 stmt F406='DOC-PATH' F313?t3000"}},
      {"window count", [] { (void)wordGetWindowCount(); }, {"32826/2 short"}},
      {"next window", [] { wordNextWindow(); }, {"22/2 stmt"}},
      {"named command",
       [] { wordRunNamedCommand("TriggerGC"); },
       {"215/2 stmt F1='TriggerGC' F501=1"}},
      {"picture size",
       [] { wordSetPictureSize("2.5", "1.25"); },
       {"187/2 stmt F499=1 F565='2.5' F566='1.25' F180='0.0' F182='0.0' F179='0.0' "
        "F181='0.0'"}},
      {"picture width only",
       [] { wordSetPictureSize("2.5", ""); },
       {"187/2 stmt F499=1 F565='2.5' F180='0.0' F182='0.0' F179='0.0' F181='0.0'"}},
      {"picture field", [] { (void)wordGetPictureField(178); }, {"187/0 stmt F178?t24"}},
      {"picture scale and crop",
       [] { wordSetPictureScaleAndCrop("50", "", "0.1"); },
       {"187/2 stmt F178='50' F177='50' F181='0.1'"}},
      {"reference text", [] { (void)wordGetReferenceText(); }, {"33102/2 text(64)"}},
      {"read only", [] { (void)wordIsReadOnly(); }, {"32827/2 text(3000) S0"}},
      {"open without check",
       [] { wordOpenDocument("C:/Plan.docx", false); },
       {"84/2 stmt F1='C:/Plan.docx' F597=1"}},
      {"open new", [] { wordOpenDocument("", false); }, {"84/2 stmt F597=1"}},
      {"plain statements",
       [] {
         // The comma operator runs its operands from left to right, so the calls are recorded in
         // the order written.
         wordCommand18(), wordCommand21(), wordCommand31(), wordCommand32(), wordCommand71();
         wordCommand83(), wordCommand108(), wordCommand109(), wordCommand110();
         wordCommand141(), wordCommand237(), wordCommand301(), wordCommand32787();
         wordCommand32833(), wordCommand32835(), wordCommand32885(), wordCommand33034();
         wordCommand33057();
       },
       {"18/2 stmt", "21/2 stmt", "31/2 stmt", "32/2 stmt", "71/2 stmt", "83/2 stmt", "108/2 stmt",
        "109/2 stmt", "110/2 stmt", "141/2 stmt", "237/2 stmt", "301/2 stmt", "32787/2 stmt",
        "32833/2 stmt", "32835/2 stmt", "32885/2 stmt", "33034/2 stmt", "33057/2 stmt"}},
      {"text and short statements",
       [] {
         wordCommand79("a"), wordCommand33043("b"), wordCommand32866("c");
         wordCommand32804(1), wordCommand32922(2), wordCommand32928(3), wordCommand33007(4);
       },
       {"79/2 stmt T'a'", "33043/2 stmt T'b'", "32866/2 stmt T'c'", "32804/2 stmt S1",
        "32922/2 stmt S2", "32928/2 stmt S3", "33007/2 stmt S4"}},
      {"dialog commands",
       [&] {
         (void)wordCommand78();
         // Field 597 is set to 0 by the wrapper itself; the caller gives only the name and the
         // number.
         wordCommand80("Normal", 1);
         (void)wordCommand86();
         // The same command wordOpenDocument sends before it looks through the open names, there
         // with the folder of the path.
         wordCommand99("*.DOC", "x");
         wordCommand122("t");
         // Takes no arguments, yet sends two fields that are both fixed at 1.
         wordCommand124();
         wordCommand163("n", 5);
       },
       {"78/2 stmt F82?t3000", "80/2 stmt F1='Normal' F159=1 F597=0", "86/2 stmt F106?t32",
        "99/2 stmt F1='*.DOC' F425='x'", "122/2 stmt F134='t'", "124/2 stmt F346=1 F830=1",
        "163/2 stmt F1='n' F454=5"}},
      {"record command",
       [&] {
         // Asks for the same seven fields, in the same order, as the writing call after it sends;
         // the two texts have room for 30 and 10 bytes.
         wordGetCommand174(readRecord);
         wordSetCommand174(record);
       },
       {"174/2 stmt F33?t30 F34?t10 F36? F37? F40? F35? F39?",
        "174/2 stmt F33='Heading' F34='Body' F36=1 F37=2 F40=3 F35=4 F39=5"}},
      {"in and out fields",
       [&] {
         // Field 54 appears twice, once carrying 7 in and once to be filled, while 53 is only
         // filled.
         wordCommand203(7, a, b);
         wordCommand204(1, 2, 3);
         wordCommand209("x", 1, 2, text1, a, b);
         // Here the field to be filled comes before the one sent in, the reverse of command 203.
         // The order is part of the shape.
         wordCommand213("y", text1, text2);
         (void)wordCommand224(4);
         // With empty text, field 323 isn't sent in but is still asked for; the next call, with
         // "z", does both.
         wordCommand577(1, "", a, text1);
         wordCommand577(1, "z", a, text1);
       },
       {"203/2 stmt F54=7 F54? F53?", "204/2 stmt F333=1 F685=2 F39=3",
        "209/2 stmt F343='x' F343?t24 F55=1 F55? F52=2 F52?", "213/2 stmt F1?t55 F57?t8 F57='y'",
        "224/2 stmt F657? F657=4", "577/2 stmt F387=1 F387? F323?t24",
        "577/2 stmt F387=1 F323='z' F387? F323?t24"}},
      {"functions",
       [&] {
         (void)wordCommand665(), (void)wordCommand32784(), (void)wordCommand32784(2);
         (void)wordCommand32802(), (void)wordCommand32803(), (void)wordCommand32932();
         (void)wordCommand33029(), (void)wordCommand33048(), (void)wordCommand32828();
         (void)wordCommand32805(1), (void)wordCommand32954(2), (void)wordCommand32829();
         (void)wordCommand32829(3), (void)wordCommand32949(), (void)wordCommand32950(31);
         (void)wordCommand32953(), (void)wordCommand32964("q"), (void)wordCommand33041(5);
         // The caller's 4 goes between a 0 and a 1 that the wrapper adds, and the caller's 40
         // becomes the size of the result.
         wordCommand33085("n", 4, buffer, 40);
         (void)wordCommand33087(1, 2);
         wordCommand33088(6, buffer, 40);
         (void)wordCommand33089("m", 1, 2);
         // The size is the caller's here, unlike wordOpenDocument, which asks the same command for
         // 3000 bytes.
         wordCommand33165("Plan", 5, buffer, 40);
       },
       {"665/2 short",
        "32784/2 short",
        "32784/2 short S2",
        "32802/2 text(64)",
        "32803/2 short",
        "32932/2 short",
        "33029/2 short",
        "33048/2 short",
        "32828/2 short",
        "32805/2 text(3000) S1",
        "32954/2 text(3000) S2",
        "32829/2 short",
        "32829/2 short S3",
        "32949/2 text(64) S2",
        "32950/2 short S31",
        "32953/2 short",
        "32964/2 short T'q'",
        "33041/2 short S5",
        "33085/2 text(40) T'n' S0 S4 S1",
        "33087/2 short S1 S2",
        "33088/2 text(40) S0 S6 S1",
        "33089/2 short T'm' S1 S2",
        "33165/2 text(40) T'Plan' S5"}},
      {"pairs",
       [] {
         // Setter and getter share a number and differ in form: a statement with the value, or a
         // short result with no operand.
         wordSetCommand32845(1), (void)wordGetCommand32845();
         wordSetCommand32877(0), (void)wordGetCommand32877();
         wordSetCommand49176(1), (void)wordGetCommand49176();
       },
       {"32845/2 stmt S1", "32845/2 short", "32877/2 stmt S0", "32877/2 short", "49176/2 stmt S1",
        "49176/2 short"}},
      {"commands of their own",
       [] {
         wordCommand586("a", 1);
         // Sent with dialog options 0 where most rows have 2, and with a 1 of the wrapper's own
         // after the 2.
         wordCommand33141("a", 2, "b", "c", 3);
         wordCommand615("a", 1, 2, 3);
         // Six arguments fill eight fields; two of the three fields at 1 come from the wrapper.
         wordCommand433(1, "a", "b", "c", 2, 3);
         wordCommand432(1, "a", 2);
       },
       {"586/2 stmt F1='a' F3=1", "33141/0 stmt T'a' S2 S1 T'b' T'c' S3",
        "615/2 stmt F8='a' F43=1 F152=1 F684=2 F3=3",
        "433/2 stmt F3=1 F7='a' F1='b' F8='c' F43=2 F684=3 F328=1 F152=1",
        "432/2 stmt F2=1 F328=1 F1='a' F152=1 F3=2"}},
  };
  for (const ShapeCase &row : cases) {
    SCOPED_TRACE(row.name);
    // A new recorder for each row, so that it holds this row's commands alone.
    RecordingDispatcher word;
    row.run();
    EXPECT_EQ(commandShapes(word.calls()), row.shapes);
  }
}

} // namespace
