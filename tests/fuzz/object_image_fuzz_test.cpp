// Random object images through the reader: any text gives an object or one of the reader's
// failures, and every object read is written back to an image that reads the same object.
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/object_image.h"
#include "kivo/domain/standard_domain.h"

#include "fuzz_rounds.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <sstream>

namespace {

using kivo_fuzz::rounds;

using kivo_fuzz::randomText;
using Arguments = QX_TUnboundedSequence<KivoAttributeValue>;

// Builds random image texts, reads each as an object, and requires either a known failure or an
// object whose written image reads back as an equal one. Files describes a small domain with
// classes F, G and H, and makeRecord looks a class up by name in that domain and wraps it with its
// arguments in a Record. Each test therefore creates a Files before it reads its first image.
class Record : public KivoAbstractObject {
public:
  Record(const KivoClass &objectClass, const Arguments &arguments)
      : objectClass(objectClass), arguments(arguments) {}
  KivoClass getClass(KivoStatus &status) override {
    status = okStatus();
    return objectClass;
  }
  KivoAbstractObject *clone() const override { return new Record(*this); }
  KivoAbstractObject *asObjectOf(const KivoClass &) override { return this; }
  void display(KivoStatus &) override {}
  // Copies the arguments into the caller's sequence and returns that same sequence, so the
  // reference handed back never points into the record.
  Arguments &getConstructorArguments(KivoStatus &status, Arguments &result) override {
    status = okStatus();
    result = arguments;
    return result;
  }

private:
  KivoClass objectClass;
  Arguments arguments;
};

// The class name is a template parameter so that each class gets a plain function of its own,
// which addClass can take without any captured state.
template <const char *name> KivoObject makeRecord(KivoStatus &status, const Arguments &arguments) {
  KivoDomain domain("Fz", status);
  return makeObject(Record(domain.getClass(name, status), arguments));
}

// A pointer used as a template argument must name an object with static storage, and a string
// literal is not allowed there, hence these arrays.
constexpr char kF[] = "F";
constexpr char kH[] = "H";

class Files : public KivoStandardDomain {
public:
  Files() : KivoStandardDomain(constructed(), "Fz") {}
  void loadSchema() override {
    KivoClass file;
    addClass(file, "F", {}, {}, {}, makeRecord<kF>);
    QX_TUnboundedSequence<KivoAttribute> construct;
    construct.Append(KivoAttribute("N", STRING, KivoClass()));
    construct.Append(KivoAttribute("S", NUMBER, KivoClass()));
    QX_TUnboundedSequence<KivoAttribute> second;
    second.Append(KivoAttribute("B", BOOLEAN, KivoClass()));
    second.Append(KivoAttribute("P", FILENAME, KivoClass()));
    KivoClassRecord record;
    record.name = "G";
    record.constructAttributes = construct;
    record.secondConstructAttributes = second;
    // F has to be added first, because G takes the class value that the earlier addClass call
    // received.
    record.superclasses.Append(file);
    KivoClass g;
    addClass(g, record);
    KivoClass h;
    addClass(h, "H", construct, second, {}, makeRecord<kH>);
  }

private:
  // The base constructor needs a status before any member of Files exists, so it comes from a
  // function-local static, which every Files shares and which outlives them.
  static KivoStatus &constructed() {
    static KivoStatus status;
    return status;
  }
};

// Found by long runs: a number the image cannot hold (a text that is no number reads as a huge
// one), or one whose last decimal writing cuts.
TEST(ObjectImageFuzz, NumbersReadFromAnImageWriteBackTheSame) {
  Files files;
  std::ostringstream silenced;
  std::streambuf *errors = std::cerr.rdbuf(silenced.rdbuf());
  for (const std::string number :
       {"zzzzzzzzzzzzzzzzzzzz", "-zzzzzzzzzzzzzzzzzzzz", "99999999999", "2.51", "0.0005", "x"}) {
    // H takes N as a string and S as a number, so only the number varies here.
    const std::string image = "Fz:H:N=a,S=" + number;
    KivoStatus status;
    const KivoObject object{KivoString(image), status};
    ASSERT_FALSE(object.isUndefined()) << image;
    const KivoString written = object.writeImage(status);
    ASSERT_TRUE(status.isOk()) << image;
    const KivoObject again(written, status);
    EXPECT_EQ(again, object) << image << " -> " << written;
  }
  std::cerr.rdbuf(errors);
}

TEST(ObjectImageFuzz, AnyImageReadsOrFailsAndWhatIsReadWritesBackTheSame) {
  Files files;
  std::ostringstream silenced;
  std::streambuf *errors = std::cerr.rdbuf(silenced.rdbuf());
  std::mt19937 random(kivo_fuzz::seed(2105));
  // The doubled backslashes make pieces such as \x2C four plain characters, the escaped spelling
  // of a comma, while the two bytes of the accented letter stay together as one piece.
  const std::vector<std::string> pieces = {
      "Fz",    ":", "F",   "G",   "H", "N=", "S=", "B=", "P=",       ",", "\\x2C",
      "\\x3A", "T", "2.5", "a b", "|", "=",  "\\", "x",  "\xC3\xA9", ""};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  const std::vector<int> failures = {50, 62, 63};
  int read = 0;
  for (int round = 0, count = rounds(20000); round < count; ++round) {
    // Every third round starts inside class H, so that the pieces after it can land as attributes;
    // purely random pieces would seldom name a domain and class first.
    std::string image = round % 3 == 0 ? "Fz:H:" : "";
    for (int count = std::uniform_int_distribution<int>(0, 12)(random); count > 0; --count)
      image += pieces[pick(random)];
    // The two periods are coprime, so the noise falls on rounds with and without the prefix: round
    // 21 has both, round 7 only the noise.
    if (round % 7 == 0)
      image += randomText(random, "NSBP=,:\\x2F01", 10);
    KivoStatus status;
    const KivoObject object{KivoString(image), status};
    if (object.isUndefined()) {
      ASSERT_FALSE(status.isOk()) << image;
      ASSERT_NE(std::find(failures.begin(), failures.end(), status.getCode()), failures.end())
          << image;
      continue;
    }
    ++read;
    const KivoString written = object.writeImage(status);
    ASSERT_TRUE(status.isOk()) << image;
    const KivoObject again(written, status);
    ASSERT_TRUE(status.isOk()) << image << " -> " << written;
    ASSERT_EQ(again, object) << image << " -> " << written;
  }
  std::cerr.rdbuf(errors);
  // If every image were refused, the write-back checks above would never run and the loop would
  // still pass, so a minimum of read objects is required.
  EXPECT_GT(read, 100);
}

} // namespace
