// Sort orders: stored forms, and sorting real files by their names and texts.
#include "kivo/command/ordering.h"

#include "filesys_commands_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_test::FileSysCommands;

// Decodes sort orders without sorting anything; the base fixture registers the domain in which the
// keys look up their classes and attributes.
class OrderingForms : public FileSysCommands {};

TEST_F(OrderingForms, DecodeAndEncode) {
  // Encoding gives a normal form: the flags RF come back as FR, NA comes back with no flags, and
  // an inherited attribute or relationship is written under DirectoryObject, the class that
  // declares it. An order of a lone colon is valid and has no keys.
  const struct {
    const char *stored;
    const char *encoded; // null: the stored form
    bool unique;
    int keys;
  } cases[] = {
      {"::FileSys:DirectoryObject::FullName", nullptr, false, 1},
      {"U::FileSys:DirectoryObject::SimpleName", nullptr, true, 1},
      {":FNR:FileSys:File::Text,R:FileSys:DirectoryObject::SimpleName", nullptr, false, 2},
      {":NA:FileSys:File::Text", "::FileSys:File::Text", false, 1},
      {":RF:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName",
       ":FR:FileSys:File:S=DirectoryObject.U=ParentDirectory:SimpleName", false, 1},
      // Inherited relationships are found without a superclass step.
      {"::FileSys:File:U=ParentDirectory:FullName",
       "::FileSys:DirectoryObject:U=ParentDirectory:FullName", false, 1},
      {":", nullptr, false, 0},
      // One colon closing a key's attribute is no text after it.
      {"::FileSys:File::Text:,:FileSys:File::SimpleName:",
       "::FileSys:File::Text,:FileSys:DirectoryObject::SimpleName", false, 2},
  };
  for (const auto &c : cases) {
    KivoStatus status;
    const Ordering ordering(status, c.stored);
    ASSERT_TRUE(status.isOk()) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(ordering.isUnique(), c.unique) << c.stored;
    std::uint32_t count = 0;
    // The keys are a linked list, so they are counted by walking it.
    for (QX_TSingleListIterator<Key> key(ordering.getKeys()); !key.IsDone(); key.Next())
      ++count;
    EXPECT_EQ(count, static_cast<std::uint32_t>(c.keys)) << c.stored;
    EXPECT_EQ(ordering.encode(status).str(), c.encoded ? c.encoded : c.stored);
  }
}

TEST_F(OrderingForms, KeyFailures) {
  // The codes tell the failures apart: 35 for a malformed form, 37 for an unknown attribute, 63
  // for an unknown domain and 40 for the step N=Contents, which a key refuses although it takes
  // U=ParentDirectory. Rows with a null message have just their code compared.
  const struct {
    const char *stored;
    int code;
    const char *message; // null: the lookup's
  } cases[] = {
      {":X:FileSys:File::Text", 35,
       "Key: The sort key's flag X is not one there is: its flags, before the key's first colon, "
       "are F (letter case ignored), N (as numbers) and R (the greatest first), each only when "
       "wanted, such as NR:FileSys:FileRecord::Field04"},
      {"::FileSys", 35, "Key"},
      {"::FileSys:File", 35, "Key"},
      {"::FileSys:File:Text", 35, "Key"},
      {"::FileSys:File:ParentDirectory:FullName", 35, "Key"},
      {"::FileSys:File:N=Contents:FullName", 40, "Key"},
      {"::FileSys:File::Colour", 37,
       "Key: The class has no attribute named Colour. kivo schema FileSys File lists its "
       "attributes and relationships."},
      {"::Nowhere:File::Text", 63, nullptr},
      // A colon too many before the key: its domain empty, or its flags where the domain goes.
      {":::FileSys:File::Text", 35, "Key"},
      {"::NR:FileSys:File::Text", 35, "Key"},
      {":R::FileSys:File::Text", 35, "Key"},
      // The order's own colon missing, and text after a key's attribute.
      {"R:FileSys:File::Text", 35, nullptr},
      {"U", 35, nullptr},
      {"::FileSys:File::Text:R,:FileSys:File::SimpleName", 35,
       "Key: The sort key ends with its attribute Text, yet \"R\" follows it: a key's flags go "
       "before its first colon, NR:FileSys:FileRecord::Field04, and a second key after a comma, "
       ":FileSys:FileRecord::Field03,:FileSys:FileRecord::Field02"},
      {"::FileSys:File::Text::FileSys:File::SimpleName", 35,
       "Key: The sort key ends with its attribute Text, yet \":FileSys:File::SimpleName\" "
       "follows it: a key's flags go before its first colon, NR:FileSys:FileRecord::Field04, and "
       "a second key after a comma, :FileSys:FileRecord::Field03,:FileSys:FileRecord::Field02"},
      {"::FileSys:File::Text,Y:FileSys:File::Text", 35,
       "Key: The sort key's flag Y is not one there is: its flags, before the key's first colon, "
       "are F (letter case ignored), N (as numbers) and R (the greatest first), each only when "
       "wanted, such as NR:FileSys:FileRecord::Field04"},
  };
  // Each form is decoded with its own status, so the code seen belongs to that row. In the rows
  // with two keys, the failure of one key fails the whole order.
  for (const auto &c : cases) {
    KivoStatus status;
    const Ordering ordering(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored;
    if (c.message) {
      EXPECT_EQ(status.getMessage().str(), c.message) << c.stored;
    }
  }
}

class OrderingSort : public FileSysCommands {
protected:
  // Files named after their order of creation, each holding one text.
  QX_TUnboundedSequence<KivoObject> files(std::initializer_list<const char *> texts) {
    QX_TUnboundedSequence<KivoObject> objects;
    int number = 0;
    for (const char *text : texts) {
      // The number in the name is the position of the text in the list, so an expected order such
      // as "f1 f0" reads as indexes into the texts.
      const std::string name = "f" + std::to_string(number++);
      objects.Append(fileObject(folder.write("docs/" + name, text)));
    }
    return objects;
  }

  // Makes the object from the path alone, without writing a file, so a test can also pass a path
  // where nothing exists.
  KivoObject fileObject(const std::filesystem::path &path) {
    KivoStatus status;
    const KivoClass fileClass = getFileClass(status);
    QX_TUnboundedSequence<KivoAttributeValue> arguments;
    arguments.Append(
        KivoAttributeValue(fileClass.getConstructAttributes()[0], KivoString(path.string())));
    return KivoObject(fileClass, arguments, status, 2);
  }

  // The objects are taken by value, so the caller's sequence keeps its order and can be sorted
  // again by another key.
  std::string sorted(const char *stored, QX_TUnboundedSequence<KivoObject> objects) {
    KivoStatus status;
    const Ordering ordering(status, stored);
    EXPECT_TRUE(status.isOk()) << stored << ": " << status.getMessage();
    // The sort is handed a status that already holds a failure. It must still sort the objects,
    // and must give the status back unchanged.
    KivoStatus passed(7, "kept");
    ordering.sort(objects, passed);
    EXPECT_EQ(passed, KivoStatus(7, "kept"));
    return names(objects);
  }
};

TEST_F(OrderingSort, SortsByTheKeysFlags) {
  // Numeric keys compare part by part between the dots: 1.9 comes before 1.10 because 9 is less
  // than 10, 1.2 comes before 1.2.1, and the text x follows the numbers. Without N the texts 10,
  // 9, 9.5 stay in that order, as 1 sorts before 9. Under U an object whose key equals an earlier
  // one is dropped: with F, ABC equals abc, so f2 goes and f0 stays.
  const struct {
    const char *stored;
    std::initializer_list<const char *> texts;
    const char *order;
  } cases[] = {
      {":N:FileSys:File::Text", {"10", "9", "9.5"}, "f1 f2 f0"},
      {":N:FileSys:File::Text", {"1.10", "1.9"}, "f1 f0"},
      {":N:FileSys:File::Text", {"1.2.1", "1.2"}, "f1 f0"},
      {":N:FileSys:File::Text", {"-3", "+2", "x"}, "f0 f1 f2"},
      {"::FileSys:File::Text", {"10", "9", "9.5"}, "f0 f1 f2"},
      {":R:FileSys:File::Text", {"b", "c", "a"}, "f1 f0 f2"},
      {":F:FileSys:File::Text,R:FileSys:DirectoryObject::SimpleName",
       {"abc", "ABC", "b"},
       "f1 f0 f2"},
      {"U:F:FileSys:File::Text", {"abc", "b", "ABC"}, "f0 f1"},
      {"U::FileSys:File::Text", {"b", "a", "b"}, "f1 f0"},
      {":R:FileSys:File:U=ParentDirectory:SimpleName,:FileSys:DirectoryObject::SimpleName",
       {"x", "y"},
       "f0 f1"},
  };
  for (const auto &c : cases) {
    // Each row numbers its files from f0 again, so the folder is emptied first to keep one row's
    // files out of the next. This removes docs itself, which is why it is created anew.
    std::filesystem::remove_all(docs());
    std::filesystem::create_directories(docs());
    EXPECT_EQ(sorted(c.stored, files(c.texts)), c.order) << c.stored;
  }
}

TEST_F(OrderingSort, ObjectsWithoutAValueSortFirstAscendingAndLastDescending) {
  QX_TUnboundedSequence<KivoObject> objects = files({"b", "a"});
  // A folder has no text.
  KivoStatus status;
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  // The sub-folder comes from the fixture's SetUp. It is a Directory object among File objects, so
  // the key on the Text of File finds no value for it.
  arguments.Append(KivoAttributeValue(getDirectoryClass(status).getConstructAttributes()[0],
                                      KivoString((docs() / "inner").string())));
  objects.Append(KivoObject(getDirectoryClass(status), arguments, status, 2));
  // f1 holds a and f0 holds b. R turns the whole order round, so the object without a value moves
  // from the front to the end along with the rest.
  EXPECT_EQ(sorted("::FileSys:File::Text", objects), "inner f1 f0");
  EXPECT_EQ(sorted(":R:FileSys:File::Text", objects), "f0 f1 inner");
}

TEST_F(OrderingSort, InconsistentComparisonsStillGiveEveryObjectOnce) {
  // Texts and numbers under a numeric key compare in no consistent order; the sort must still
  // return a permutation of its input.
  std::mt19937 random(13);
  // The fixed seed makes the draws the same in each run. With 64 files and eight texts some keys
  // must be equal, and the list mixes whole numbers, dotted ones, a negative one, plain words and
  // an empty text.
  const char *texts[] = {"1", "1.1", "a", "", "2.x", "-1", "1.1.1", "10"};
  QX_TUnboundedSequence<KivoObject> objects;
  for (int index = 0; index < 64; ++index)
    objects.Append(fileObject(
        folder.write("docs/n" + std::to_string(index), texts[random() % std::size(texts)])));
  // These paths have no file behind them, so reading their text can't succeed, and objects without
  // a value join the mix.
  for (int index = 0; index < 8; ++index)
    objects.Append(fileObject(docs() / ("missing" + std::to_string(index))));
  KivoStatus status;
  // Both keys read the same text, first as a number and then as text in reverse with letter case
  // ignored. The order doesn't start with U, so equal keys must not cost an object its place.
  const Ordering ordering(status, ":N:FileSys:File::Text,RF:FileSys:File::Text");
  QX_TUnboundedSequence<KivoObject> sortedObjects = objects;
  ordering.sort(sortedObjects, status);
  // The lengths are compared first, and a mismatch ends the test. The 72 objects name different
  // paths, so an equal length together with finding each of them again means that none was lost or
  // doubled.
  ASSERT_EQ(sortedObjects.Length(), objects.Length());
  for (std::uint32_t index = 0; index < objects.Length(); ++index)
    EXPECT_GE(sortedObjects.Location(objects[index]), 0);
}

} // namespace
