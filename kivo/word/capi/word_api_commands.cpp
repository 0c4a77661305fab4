/*
 * Wraps numbered Word commands, each as one short use of WordApiCall. Small helpers cover the
 * repeated shapes: a bare statement, one argument, a function answering a short or a text, and a
 * dialog command that gives back one text field. Wrappers with several fields build the call
 * themselves, run it and only then copy the out fields to their caller. Those built on run also
 * set the last result, while the ones ending in runUnrecorded leave it alone.
 */
#include "kivo/word/capi/word_api_commands.h"

#include "kivo/word/capi/word_api_call.h"

#include <cstring>

namespace {

void statement(short command) { WordApiCall::statement(command).run(); }

void textStatement(short command, const KivoString &text) {
  WordApiCall::statement(command).textParam(text).run();
}

void shortStatement(short command, short value) {
  WordApiCall::statement(command).shortParam(value).run();
}

// Answers the command's own value; the dispatch result is dropped here and is kept only as the
// last result.
short shortFunctionOf(short command, short value) {
  WordApiCall call = WordApiCall::functionShort(command);
  call.shortParam(value).run();
  return call.shortResult();
}

KivoString textFunction(short command, int size, short value) {
  WordApiCall call = WordApiCall::functionText(command, size);
  call.shortParam(value).run();
  return call.textResult();
}

// The field's buffer starts zero-filled, so a command that writes nothing into it gives empty
// text.
KivoString outTextCommand(short command, int fieldId, int size) {
  WordApiCall call = WordApiCall::statement(command);
  call.textOut(fieldId, size).run();
  return call.outText(fieldId);
}

void copyText(char *target, std::size_t size, const KivoString &text) {
  // strncpy writes no terminator when the text fills the room, so the last byte is set separately.
  // With size 11, at most ten characters are kept, and a shorter text is padded with zeros.
  std::strncpy(target, text.c_str(), size - 1);
  target[size - 1] = '\0';
}

} // namespace

void wordCommand18() { statement(18); }
void wordCommand21() { statement(21); }
void wordCommand31() { statement(31); }
void wordCommand32() { statement(32); }
void wordCommand71() { statement(71); }
void wordCommand83() { statement(83); }
void wordCommand108() { statement(108); }
void wordCommand109() { statement(109); }
void wordCommand110() { statement(110); }
void wordCommand141() { statement(141); }
void wordCommand237() { statement(237); }
void wordCommand301() { statement(301); }
// Numbers above 32767 do not fit the short parameter and arrive as the negative value with the
// same 16 bits: 32787 becomes -32749.
void wordCommand32787() { statement(32787); }
void wordCommand32833() { statement(32833); }
void wordCommand32835() { statement(32835); }
void wordCommand32885() { statement(32885); }
void wordCommand33034() { statement(33034); }
void wordCommand33057() { statement(33057); }

void wordCommand79(const KivoString &text) { textStatement(79, text); }
void wordCommand33043(const KivoString &text) { textStatement(33043, text); }
void wordCommand32866(const KivoString &text) { textStatement(32866, text); }
void wordCommand32804(short value) { shortStatement(32804, value); }
void wordCommand32922(short value) { shortStatement(32922, value); }
void wordCommand32928(short value) { shortStatement(32928, value); }
void wordCommand33007(short value) { shortStatement(33007, value); }

KivoString wordCommand78() { return outTextCommand(78, 82, kLongTextSize); }

void wordCommand80(const KivoString &name, short flag) {
  // Field 597 goes as 0 here, whereas wordOpenDocument sends 1 in it with command 84.
  WordApiCall::statement(80).textIn(1, name).shortIn(159, flag).shortIn(597, 0).run();
}

KivoString wordCommand86() { return outTextCommand(86, 106, 32); }

void wordCommand99(const KivoString &name, const KivoString &text425) {
  WordApiCall::statement(99).textIn(1, name).textIn(425, text425).run();
}

void wordCommand122(const KivoString &text) { WordApiCall::statement(122).textIn(134, text).run(); }

// This command has dialog fields, yet run still makes the busy check for it, by its number.
void wordCommand124() { WordApiCall::statement(124).shortIn(346, 1).shortIn(830, 1).run(); }

void wordCommand163(const KivoString &name, short value) {
  WordApiCall::statement(163).textIn(1, name).shortIn(454, value).run();
}

namespace {
// Get and set both walk this table, so its order is the order of values: values[0] belongs to
// field 36 and values[3] to field 35. Reordering it changes what an already filled record means.
constexpr int kRecordShortFields[5] = {36, 37, 40, 35, 39};
}

void wordGetCommand174(WordCommand174Record &record) {
  WordApiCall call = WordApiCall::statement(174);
  // Each size is one less than the record's array, so a full text of 30 or 10 characters still
  // fits with its terminator.
  call.textOut(33, 30).textOut(34, 10);
  for (int field : kRecordShortFields) {
    call.shortOut(field);
  }
  call.run();
  copyText(record.text33, sizeof record.text33, call.outText(33));
  copyText(record.text34, sizeof record.text34, call.outText(34));
  for (int i = 0; i < 5; ++i) {
    record.values[i] = call.outShort(kRecordShortFields[i]);
  }
}

// Sends the whole record, so to change one value, fill the record with wordGetCommand174 first;
// otherwise the other fields are set to whatever it holds.
void wordSetCommand174(const WordCommand174Record &record) {
  WordApiCall call = WordApiCall::statement(174);
  call.textIn(33, record.text33).textIn(34, record.text34);
  for (int i = 0; i < 5; ++i) {
    call.shortIn(kRecordShortFields[i], record.values[i]);
  }
  call.run();
}

void wordCommand203(short value, short &out54, short &out53) {
  WordApiCall call = WordApiCall::statement(203);
  // Field 54 is added twice, and the out operand is the one read back, so out54 is the reply and
  // not value repeated.
  call.shortIn(54, value).shortOut(54).shortOut(53).run();
  out54 = call.outShort(54);
  out53 = call.outShort(53);
}

void wordCommand204(short value333, short value685, short value39) {
  WordApiCall::statement(204)
      .shortIn(333, value333)
      .shortIn(685, value685)
      .shortIn(39, value39)
      .run();
}

void wordCommand209(const KivoString &text343, short value55, short value52, KivoString &out343,
                    short &out55, short &out52) {
  WordApiCall call = WordApiCall::statement(209);
  // Each of the three fields is added once with the caller's value and once for the reply. The
  // reply for 343 has a buffer of its own, so the text sent is not written over.
  call.textIn(343, text343)
      .textOut(343, 24)
      .shortIn(55, value55)
      .shortOut(55)
      .shortIn(52, value52)
      .shortOut(52)
      .run();
  out343 = call.outText(343);
  out55 = call.outShort(55);
  out52 = call.outShort(52);
}

void wordCommand213(const KivoString &text57, KivoString &out1, KivoString &out57) {
  WordApiCall call = WordApiCall::statement(213);
  call.textOut(1, 55).textOut(57, 8).textIn(57, text57).run();
  out1 = call.outText(1);
  out57 = call.outText(57);
}

short wordCommand224(short value) {
  WordApiCall call = WordApiCall::statement(224);
  call.shortOut(657).shortIn(657, value).run();
  return call.outShort(657);
}

void wordCommand577(short value387, const KivoString &text323, short &out387, KivoString &out323) {
  WordApiCall call = WordApiCall::statement(577);
  call.shortIn(387, value387);
  // An empty text is left out altogether rather than sent as an empty value, but the reply for
  // field 323 is still asked for.
  if (!text323.isEmpty()) {
    call.textIn(323, text323);
  }
  call.shortOut(387).textOut(323, 24).run();
  out387 = call.outShort(387);
  out323 = call.outText(323);
}

short wordCommand665() { return shortFunction(665); }
short wordCommand32784() { return shortFunction(32784); }
// This overload passes a value yet still runs as a function, so it answers the command's short as
// well.
short wordCommand32784(short value) { return shortFunctionOf(32784, value); }

KivoString wordCommand32802() {
  WordApiCall call = WordApiCall::functionText(32802, 64);
  call.run();
  return call.textResult();
}

short wordCommand32803() { return shortFunction(32803); }
short wordCommand32932() { return shortFunction(32932); }
short wordCommand33029() { return shortFunction(33029); }
short wordCommand33048() { return shortFunction(33048); }
// Every other answer, 0 included, gives false.
bool wordCommand32828() { return shortFunction(32828) == 3; }
KivoString wordCommand32805(short value) { return textFunction(32805, kLongTextSize, value); }
KivoString wordCommand32827(short value) { return textFunction(32827, kLongTextSize, value); }
KivoString wordCommand32954(short value) { return textFunction(32954, kLongTextSize, value); }
short wordCommand32829() { return shortFunction(32829); }
short wordCommand32829(short value) { return shortFunctionOf(32829, value); }
// The argument is fixed at 2, and the text has room for 64 bytes instead of the 3000 used by the
// functions above.
KivoString wordCommand32949() { return textFunction(32949, 64, 2); }
short wordCommand32950(short which) { return shortFunctionOf(32950, which); }
short wordCommand32953() { return shortFunction(32953); }

short wordCommand32964(const KivoString &text) {
  WordApiCall call = WordApiCall::functionShort(32964);
  call.textParam(text).run();
  return call.shortResult();
}

short wordCommand33041(short value) { return shortFunctionOf(33041, value); }

// The text goes straight into the caller's buffer. The temporary call object keeps its copy of the
// input text until the whole chained expression has ended, so the copy is still there when run
// dispatches. Parameters carry no field number and count by position, so the fixed 0 and 1 must
// stay around value.
short wordCommand33085(const KivoString &text, short value, char *buffer, int bufferSize) {
  return WordApiCall::functionTextInto(33085, buffer, bufferSize)
      .textParam(text)
      .shortParam(0)
      .shortParam(value)
      .shortParam(1)
      .run();
}

short wordCommand33087(short first, short second) {
  WordApiCall call = WordApiCall::functionShort(33087);
  call.shortParam(first).shortParam(second).run();
  return call.shortResult();
}

// Takes the same three numbers as wordCommand33085, but no text before them.
short wordCommand33088(short value, char *buffer, int bufferSize) {
  return WordApiCall::functionTextInto(33088, buffer, bufferSize)
      .shortParam(0)
      .shortParam(value)
      .shortParam(1)
      .run();
}

short wordCommand33089(const KivoString &text, short first, short second) {
  WordApiCall call = WordApiCall::functionShort(33089);
  call.textParam(text).shortParam(first).shortParam(second).run();
  return call.shortResult();
}

short wordCommand33165(const KivoString &name, short part, char *buffer, int bufferSize) {
  return WordApiCall::functionTextInto(33165, buffer, bufferSize)
      .textParam(name)
      .shortParam(part)
      .run();
}

void wordSetCommand32845(short value) { shortStatement(32845, value); }
short wordGetCommand32845() { return shortFunction(32845); }
void wordSetCommand32877(short value) { shortStatement(32877, value); }
short wordGetCommand32877() { return shortFunction(32877); }
void wordSetCommand49176(short value) { shortStatement(49176, value); }
short wordGetCommand49176() { return shortFunction(49176); }

short wordCommand586(const KivoString &text, short value) {
  return WordApiCall::statement(586).textIn(1, text).shortIn(3, value).runUnrecorded();
}

short wordCommand33141(const KivoString &first, short value, const KivoString &second,
                       const KivoString &third, short last) {
  // Options 0 replace the default 2. The 1 after value is a fixed parameter, and the order of all
  // six matters.
  return WordApiCall::statement(33141)
      .textParam(first)
      .shortParam(value)
      .shortParam(1)
      .textParam(second)
      .textParam(third)
      .shortParam(last)
      .runUnrecorded(0);
}

short wordCommand615(const KivoString &text, short value43, short value684, short value3) {
  return WordApiCall::statement(615)
      .textIn(8, text)
      .shortIn(43, value43)
      .shortIn(152, 1)
      .shortIn(684, value684)
      .shortIn(3, value3)
      .runUnrecorded();
}

short wordCommand433(short value3, const KivoString &text7, const KivoString &text1,
                     const KivoString &text8, short value43, short value684) {
  // The three texts are sent even when empty, unlike field 323 in wordCommand577; fields 328 and
  // 152 are fixed at 1.
  return WordApiCall::statement(433)
      .shortIn(3, value3)
      .textIn(7, text7)
      .textIn(1, text1)
      .textIn(8, text8)
      .shortIn(43, value43)
      .shortIn(684, value684)
      .shortIn(328, 1)
      .shortIn(152, 1)
      .runUnrecorded();
}

// Shares fields 1, 3, 152 and 328 with wordCommand433, but adds field 2 and sends none of 7, 8, 43
// and 684.
short wordCommand432(short value2, const KivoString &text1, short value3) {
  return WordApiCall::statement(432)
      .shortIn(2, value2)
      .shortIn(328, 1)
      .textIn(1, text1)
      .shortIn(152, 1)
      .shortIn(3, value3)
      .runUnrecorded();
}
