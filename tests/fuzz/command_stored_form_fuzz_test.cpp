// Stored command forms come from documents: random and mutated forms through every decoder of
// operands, display modifiers, DISPLAY and the Source head. No input may crash or hang; every
// failure is a status of the command model; and whatever decodes and encodes reads back to the
// same stored form.
#include "kivo/command/field.h"
#include "kivo/command/general_primary.h"
#include "kivo/command/source_binding.h"

#include "fuzz_rounds.h"
#include "random_text.h"
#include "support/folder_domain.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;

// The smallest concrete source: it lets the base class decode and encode the head alone, without
// the rest of a real source's stored form. Evaluating it gives no objects and an OK status.
class HeadOnly : public Source {
public:
  HeadOnly(KivoStatus &status, char kind, KivoString &text) : Source(status, kind, text) {}
  Source *clone() const override { return new HeadOnly(*this); }
  KivoString encode(KivoStatus &status) const override { return encodeHead(status); }
  QX_TUnboundedSequence<KivoObject> evaluate(KivoStatus &status, const KivoBindingStack &,
                                             int) override {
    status = okStatus();
    return {};
  }
};

// The codes a decoder in this file may fail with; the four check functions share the set, so a new
// decode status has to be added here.
const std::set<int> kFormDecodeCodes = {35, 36, 37, 38, 40, 63};

// All the decoders share these seeds, so each one also meets forms meant for the others and must
// either read them or fail with a permitted status.
const char *const kFormSeeds[] = {
    "F:docFile:TestFiles:File:S=DirectoryObject.U=ParentDirectory:SimpleName:SAAP:",
    "X:d:TestFiles:File::SimpleName:LISAAA02ab:text: more",
    "F::TF:File::Size:NIA:",
    "F:d:TestFiles:File::Icon:GSA01:",
    "F:d:TestFiles:File::Hidden:SUAA:",
    "AdocFile:TestFiles:File:U=ParentDirectory:SimpleName:rest",
    "A:TestFiles:Directory:S=DirectoryObject.U=Parent.U=ParentDirectory:Path",
    "SA\\x3AB\\x20c:next",
    "N-2.5:",
    "TRUE:",
    "GC:\\pics\\a.png:x",
    "LPBU4a",
    "SCNP02label",
    "C:doc:TestFiles:File:rest",
    "R:docs:TF:Directory:",
};

// Makes one to maxCount edits of five kinds: replace, insert, delete, repeat a piece, or cut off
// the tail.
std::string mutate(std::mt19937 &random, std::string text, const std::string &alphabet,
                   int maxCount) {
  std::uniform_int_distribution<int> count(1, maxCount);
  std::uniform_int_distribution<int> kind(0, 4);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int round = count(random); round > 0; --round) {
    // Built anew for each edit because the length changes. The upper bound is included, so the
    // position may be the end of the text: inserting works there, while replacing and deleting
    // have to skip it.
    std::uniform_int_distribution<std::size_t> at(0, text.size());
    const std::size_t position = at(random);
    switch (kind(random)) {
    case 0:
      if (position < text.size())
        text[position] = alphabet[pick(random)];
      break;
    case 1:
      text.insert(position, 1, alphabet[pick(random)]);
      break;
    case 2:
      if (position < text.size())
        text.erase(position, 1);
      break;
    case 3:
      // Repeats up to six characters from the first half of what precedes the position: at
      // position 10 it copies from offset 5. Half the position is never past the end, so substr
      // does not throw.
      text.insert(position, text.substr(position / 2, 6));
      break;
    default:
      // Position 0 leaves an empty text, on which further edits still work, as the only position
      // is then 0.
      text.resize(position);
    }
  }
  return text;
}

// Decoding a second time what was encoded gives the same stored form.
template <class Decode> void expectStableEncoding(const KivoString &encoded, Decode decode) {
  // A decode function that fails returns a text that differs from the stored form, or leaves the
  // status in error; either way one of the two assertions reports it.
  KivoStatus status;
  const KivoString again = decode(status, encoded);
  ASSERT_TRUE(status.isOk()) << encoded << ": " << status.getCode() << " " << status.getMessage();
  ASSERT_EQ(again.str(), encoded.str());
}

void checkField(const KivoString &input) {
  KivoStatus status;
  const Field field(status, input);
  if (status.isError()) {
    ASSERT_EQ(kFormDecodeCodes.count(status.getCode()), 1u) << input << ": " << status.getCode();
    // A field whose decoding failed with code 35 must call itself invalid. After the other
    // permitted codes it may still be valid.
    ASSERT_FALSE(field.isValid() && status.getCode() == 35) << input;
  } else {
    const KivoString encoded = field.encode(status);
    ASSERT_TRUE(status.isOk()) << input;
    expectStableEncoding(encoded, [](KivoStatus &s, const KivoString &text) {
      const Field again(s, text);
      return s.isOk() ? again.encode(s) : KivoString();
    });
    field.describe(status);
  }
  // Runs for inputs that failed to decode too, since describing a stored form starts from the raw
  // text and not from a decoded field.
  Field::describeStoredForm(status, input);
}

void checkPrimary(const KivoString &input, bool isFileName) {
  KivoStatus status;
  KivoString text = input;
  const GeneralPrimary operand(status, text, isFileName);
  // Checked before the status, so that a failed decode is held to it as well: the operand may take
  // text away but never add any.
  ASSERT_LE(text.length(), input.length());
  if (status.isError()) {
    ASSERT_EQ(kFormDecodeCodes.count(status.getCode()), 1u) << input << ": " << status.getCode();
    return;
  }
  operand.describe(status);
  const KivoString encoded = operand.encode(status);
  if (status.isError())
    return;
  // The first decode may leave a rest behind, but an encoded operand must be consumed entirely. If
  // anything remains, the marker text is returned in place of the form and the comparison fails.
  expectStableEncoding(encoded, [isFileName](KivoStatus &s, const KivoString &stored) {
    KivoString again = stored;
    const GeneralPrimary decoded(s, again, isFileName);
    return s.isOk() && again.isEmpty() ? decoded.encode(s) : KivoString("<left over>");
  });
}

void checkModifier(const KivoString &input, int valueType) {
  KivoStatus status;
  KivoString text = input;
  const GeneralModifier modifier(status, text, valueType);
  if (status.isError()) {
    ASSERT_EQ(kFormDecodeCodes.count(status.getCode()), 1u) << input << ": " << status.getCode();
    return;
  }
  // Both values are applied whatever the value type, so the modifier also meets values it was not
  // made for. The text brings a comma, a line break and repeated blanks, the number a sign and a
  // fraction; the results are not checked.
  modifier.apply(status, KivoValue(KivoString("A text, with\r\n  blanks"), false));
  modifier.apply(status, KivoValue(-3.75f));
  const KivoString encoded = modifier.encode(status);
  ASSERT_TRUE(status.isOk()) << input;
  // Options 1 of a picture are not read back, by design; the rest round-trips.
  if (modifier.getGraphicMode() != 0 || valueType == GRAPHIC)
    return;
  expectStableEncoding(encoded, [valueType](KivoStatus &s, const KivoString &stored) {
    KivoString again = stored;
    const GeneralModifier decoded(s, again, valueType);
    return s.isOk() ? decoded.encode(s) : KivoString();
  });
}

// Tries the same text as each of three kinds. Status and text are fresh for every kind, because
// the constructor may change both, and a failure moves on to the next kind instead of ending the
// check.
void checkSource(const KivoString &input) {
  for (const char kind : {'C', 'R', 'S'}) {
    KivoStatus status;
    KivoString text = input;
    const HeadOnly head(status, kind, text);
    if (status.isError()) {
      ASSERT_EQ(kFormDecodeCodes.count(status.getCode()), 1u) << input;
      continue;
    }
    ASSERT_TRUE(head.isValid()) << input;
    head.encode(status);
  }
}

// Builds each input in one of four ways, chosen by the round number, and gives it to all the
// checks.
TEST(CommandStoredFormFuzz, AnyTextDecodesOrFailsWithAStatus) {
  kivo_test::FolderDomain::instance();
  std::mt19937 random(kivo_fuzz::seed(1212));
  // The last two bytes are not valid UTF-8 by themselves. They stand at the end because a hex
  // digit written straight after such an escape would be read as part of it.
  const std::string alphabet = ":.=,|^\\xAFNSTGULBIPRCXW0129aFileTstSmpDr\x82\xFF";
  const std::string words[] = {
      "TestFiles", "TF",   "File", "Directory", "DirectoryObject", "SimpleName", "ParentDirectory",
      "Parent",    "Size", "Icon", "Path",      "Hidden",          "Name",       "S=",
      "U=",        "F:",   "X:",   "A"};
  std::uniform_int_distribution<std::size_t> seedPick(0, std::size(kFormSeeds) - 1);
  std::uniform_int_distribution<std::size_t> wordPick(0, std::size(words) - 1);
  std::uniform_int_distribution<int> typePick(0, 5);
  // The six entries match the range 0 to 5 of typePick; a type added here needs the range widened
  // as well.
  const int types[] = {BOOLEAN, NUMBER, STRING, FILENAME, GRAPHIC, UNDEFINED};
  for (int round = 0, count = rounds(100000); round < count; ++round) {
    std::string input;
    switch (round % 4) {
    case 0:
      input = randomText(random, alphabet, 40);
      break;
    case 1:
      input = mutate(random, kFormSeeds[seedPick(random)], alphabet, 4);
      break;
    case 2:
      // After one or two edits a whole word of the model is put in at a random place, the end
      // included, so that known names turn up where the decoder does not expect them.
      input = mutate(random, kFormSeeds[seedPick(random)], alphabet, 2);
      input.insert(random() % (input.size() + 1), words[wordPick(random)]);
      break;
    default:
      // One change near the end keeps most forms readable, so the encoders get exercised too.
      input = kFormSeeds[seedPick(random)];
      // The first half is kept and one edit falls in the second: "TRUE:" keeps "TR" and mutates
      // "UE:".
      input = input.substr(0, input.size() / 2) +
              mutate(random, input.substr(input.size() / 2), alphabet, 1);
    }
    const KivoString text(input);
    checkField(text);
    checkPrimary(text, round % 2 == 0);
    checkModifier(text, types[typePick(random)]);
    checkSource(text);
    if (testing::Test::HasFatalFailure())
      return;
  }
}

} // namespace
