// The rest of Word's C API commands as ready-made wrappers, named by their command numbers.
// Pairs: the statement with an argument sets, the function without one reads.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include <cstdint>

// Statements without operands.
void wordCommand18();
void wordCommand21();
void wordCommand31();
void wordCommand32();
void wordCommand71();
void wordCommand83();
void wordCommand108();
void wordCommand109();
void wordCommand110();
void wordCommand141();
void wordCommand237();
void wordCommand301();
void wordCommand32787();
void wordCommand32833();
void wordCommand32835();
void wordCommand32885();
void wordCommand33034();
void wordCommand33057();

// Statements with one text argument.
void wordCommand79(const KivoString &text);
void wordCommand33043(const KivoString &text);
void wordCommand32866(const KivoString &text);
// Statements with one short argument.
void wordCommand32804(short value);
void wordCommand32922(short value);
void wordCommand32928(short value);
void wordCommand33007(short value);

// Dialog commands.
[[nodiscard]] KivoString wordCommand78();
void wordCommand80(const KivoString &name, short flag);
[[nodiscard]] KivoString wordCommand86();
void wordCommand99(const KivoString &name, const KivoString &text425);
void wordCommand122(const KivoString &text);
void wordCommand124();
void wordCommand163(const KivoString &name, short value);

// The fields of command 174 as plain memory, filled by wordGetCommand174 and sent by
// wordSetCommand174. Both texts must be terminated before a set, since they are read as C strings.
struct WordCommand174Record {
  // Room for 30 characters and the terminator.
  char text33[31];
  char text34[11];
  short values[5]; // fields 36, 37, 40, 35, 39
};
void wordGetCommand174(WordCommand174Record &record);
// Sends all seven fields; there is no way to leave one out.
void wordSetCommand174(const WordCommand174Record &record);

// value goes into field 54, and out54 is that field's reply, which may differ from it.
void wordCommand203(short value, short &out54, short &out53);
// The numbers in the parameter names are the field numbers, here and in the declarations below.
void wordCommand204(short value333, short value685, short value39);
// out343 holds at most 24 characters, however long text343 is.
void wordCommand209(const KivoString &text343, short value55, short value52, KivoString &out343,
                    short &out55, short &out52);
// out1 holds at most 55 characters and out57 at most 8.
void wordCommand213(const KivoString &text57, KivoString &out1, KivoString &out57);
// Sends value in field 657 and answers the reply in that field, not the dispatch result.
[[nodiscard]] short wordCommand224(short value);
// An empty text323 is not sent, so the field is asked for without being given a value.
void wordCommand577(short value387, const KivoString &text323, short &out387, KivoString &out323);

// Functions.
[[nodiscard]] short wordCommand665();
[[nodiscard]] short wordCommand32784();
// Unlike the set functions of the pairs further down, this one takes a value and also answers one.
[[nodiscard]] short wordCommand32784(short value);
[[nodiscard]] KivoString wordCommand32802();
[[nodiscard]] short wordCommand32803();
[[nodiscard]] short wordCommand32932();
[[nodiscard]] short wordCommand33029();
[[nodiscard]] short wordCommand33048();
// Whether the command answers 3.
[[nodiscard]] bool wordCommand32828();
// The text is cut at 3000 characters, as it is for commands 32827 and 32954.
[[nodiscard]] KivoString wordCommand32805(short value);
[[nodiscard]] KivoString wordCommand32827(short value);
[[nodiscard]] KivoString wordCommand32954(short value);
[[nodiscard]] short wordCommand32829();
[[nodiscard]] short wordCommand32829(short value);
[[nodiscard]] KivoString wordCommand32949();
// Asks one of 12, 15, 17, 18, 16, 13, 14 and 31.
[[nodiscard]] short wordCommand32950(short which);
[[nodiscard]] short wordCommand32953();
[[nodiscard]] short wordCommand32964(const KivoString &text);
[[nodiscard]] short wordCommand33041(short value);
// Answers the dispatch result, while the text is left in buffer, which must have at least
// bufferSize bytes.
short wordCommand33085(const KivoString &text, short value, char *buffer, int bufferSize);
[[nodiscard]] short wordCommand33087(short first, short second);
// The return value and buffer follow the same rule as in wordCommand33085.
short wordCommand33088(short value, char *buffer, int bufferSize);
[[nodiscard]] short wordCommand33089(const KivoString &text, short first, short second);
// Again the dispatch result is returned and the text is in buffer; part chooses which piece of the
// name is given.
short wordCommand33165(const KivoString &name, short part, char *buffer, int bufferSize);

// Pairs.
void wordSetCommand32845(short value);
[[nodiscard]] short wordGetCommand32845();
void wordSetCommand32877(short value);
[[nodiscard]] short wordGetCommand32877();
void wordSetCommand49176(short value);
[[nodiscard]] short wordGetCommand49176();

// Commands that report their own dispatch result only.
short wordCommand586(const KivoString &text, short value);
// The return value is the place to see a failure, as the last result still belongs to an earlier
// command and a busy Word is not reported.
short wordCommand33141(const KivoString &first, short value, const KivoString &second,
                       const KivoString &third, short last);
short wordCommand615(const KivoString &text, short value43, short value684, short value3);
short wordCommand433(short value3, const KivoString &text7, const KivoString &text1,
                     const KivoString &text8, short value43, short value684);
short wordCommand432(short value2, const KivoString &text1, short value3);
