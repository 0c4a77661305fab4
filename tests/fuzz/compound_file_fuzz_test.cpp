// Bounded fuzzing of compound files and the property sets in them, which come from documents of
// unknown origin: mutated files either parse or name what is wrong, a parsed tree never holds
// more stream bytes than the file, and a mutated summary stream reads without failing, its
// properties taking no more bytes than the stream.
#include "fuzz_rounds.h"
#include "host/win32/compound_file.h"
#include "host/win32/structured_storage.h"
#include "kivo/wizards/property_set.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using kivo_fuzz::rounds;
using namespace host::win32;

// Makes one to six edits and stops early once the text is empty, as the modulo below needs at
// least one byte.
std::string mutateCompound(std::string bytes, std::mt19937 &random) {
  const int edits = 1 + static_cast<int>(random() % 6);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
    case 0:
      bytes[at] = static_cast<char>(random());
      break;
    case 1: {
      // A 32-bit field set to a telling value: a special sector, a huge count, a small number.
      static const std::uint32_t values[] = {0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFA, 0x7FFFFFFF, 0, 1,
                                             2,          3,          0x1000,     0xFFFF0000};
      const std::uint32_t value = values[random() % std::size(values)];
      // Rounds down to a multiple of four, so 77 becomes 76 and the value covers one aligned field
      // instead of parts of two.
      const std::size_t word = at & ~std::size_t{3};
      // Writes the lowest byte first, as the format stores its numbers: 0x1000 becomes 00 10 00
      // 00. The bound matters when the length is not a multiple of four and the last word is
      // incomplete.
      for (std::size_t b = 0; b < 4 && word + b < bytes.size(); ++b)
        bytes[word + b] = static_cast<char>(value >> (8 * b));
      break;
    }
    case 2:
      // The position is below the size, so this always removes at least one byte, and at position
      // 0 it empties the text.
      bytes.resize(at);
      break;
    case 3:
      // Shifts everything behind the position by 1 to 16 bytes, so later sectors and fields no
      // longer lie where the offsets point.
      bytes.insert(at, std::string(1 + random() % 16, static_cast<char>(random())));
      break;
    default:
      // Flipping a bit always changes the byte, whereas the random byte of the first case may
      // equal the old one.
      bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
      break;
    }
  }
  return bytes;
}

// Adds up the entry's own bytes and those of everything below it, at any depth.
std::size_t streamBytes(const CompoundEntry &entry) {
  std::size_t total = entry.bytes.size();
  for (const auto &child : entry.children)
    total += streamBytes(*child);
  return total;
}

// The sizes fall on both sides of the format's usual 4096-byte limit, below which streams go into
// the mini stream: 5000 bytes lie above it, the others below. The loop adds streams of 0 to 350
// bytes, the first one empty, and the nested storage gives the directory a second level.
std::string seedFile() {
  CompoundEntry root;
  root.kind = CompoundEntry::Kind::storage;
  root.makeChild(u"Small", CompoundEntry::Kind::stream).bytes = std::string(300, 's');
  root.makeChild(u"Large", CompoundEntry::Kind::stream).bytes = std::string(5000, 'l');
  CompoundEntry &inner = root.makeChild(u"Inner", CompoundEntry::Kind::storage);
  inner.makeChild(u"Deep", CompoundEntry::Kind::stream).bytes = "deep";
  for (int i = 0; i < 6; ++i)
    root.makeChild(u"N" + std::u16string(static_cast<std::size_t>(i) + 1, u'n'),
                   CompoundEntry::Kind::stream)
        .bytes = std::string(static_cast<std::size_t>(i) * 70, 'x');
  return *serializeCompoundFile(root);
}

TEST(CompoundFileFuzz, MutatedFilesParseOrNameTheirDamage) {
  const std::string seed = seedFile();
  std::mt19937 random(kivo_fuzz::seed(53053));
  for (int round = 0, count = rounds(3000); round < count; ++round) {
    const std::string bytes = mutateCompound(seed, random);
    const CompoundParse parsed = parseCompoundFile(bytes);
    if (parsed.root) {
      // Guards against chains that share sectors or sizes that claim more than is there, either of
      // which could make a small file expand into far more data.
      EXPECT_LE(streamBytes(*parsed.root), bytes.size());
      // What was read can be written and read again unchanged.
      const auto again = serializeCompoundFile(*parsed.root);
      // The serializer may decline a tree that was parsed from a damaged file; then there is
      // nothing to read again.
      if (again) {
        const CompoundParse reread = parseCompoundFile(*again);
        ASSERT_TRUE(reread.root) << reread.error;
        // Compares the total of stream bytes; names and contents are not compared.
        EXPECT_EQ(streamBytes(*reread.root), streamBytes(*parsed.root));
      }
    } else {
      EXPECT_FALSE(parsed.error.empty());
    }
  }
}

// Takes the bytes of one well-formed property stream as the seed, then writes a mutated copy into
// a second stream in each round and reads it as a property set.
TEST(CompoundFileFuzz, MutatedSummaryStreamsReadWithinTheirSize) {
  kivo_test::TempDir folder;
  std::shared_ptr<Storage> storage;
  ASSERT_EQ(StgCreateDocfile((folder.path() / "fuzz.doc").string(),
                             STGM_READWRITE | STGM_TRANSACTED, storage),
            host::com::S_OK);
  KivoPropertySet written;
  written.setTitle("A title");
  written.setKeywords("Project");
  const std::uint8_t vector[] = {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
  written.setProperty(kSummaryInformationFormatId, 40, vector, 3 | kPropertyVectorFlag,
                      sizeof vector);
  // Gives the vector property a name, so that the seed also holds a dictionary for the mutations
  // to damage.
  written.getSection(kSummaryInformationFormatId).setDictionaryName(40, "Numbers");
  std::shared_ptr<StorageStream> stream;
  ASSERT_EQ(storage->CreateStream(u"Seed", STGM_CREATE | STGM_READWRITE, stream), host::com::S_OK);
  ASSERT_TRUE(written.write(*stream));
  std::string seed(static_cast<std::size_t>(stream->size()), '\0');
  ULONG read = 0;
  // Writing left the position behind the last byte; without going back, the read would return
  // nothing.
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
  ASSERT_EQ(stream->Read(seed.data(), static_cast<ULONG>(seed.size()), &read), host::com::S_OK);

  std::mt19937 random(kivo_fuzz::seed(5353));
  for (int round = 0, count = rounds(3000); round < count; ++round) {
    const std::string bytes = mutateCompound(seed, random);
    std::shared_ptr<StorageStream> mutated;
    // The create flag replaces the stream of the round before, so no tail of a longer earlier text
    // remains behind a shorter one.
    ASSERT_EQ(storage->CreateStream(u"Fuzz", STGM_CREATE | STGM_READWRITE, mutated),
              host::com::S_OK);
    ULONG done = 0;
    ASSERT_EQ(mutated->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &done),
              host::com::S_OK);
    ASSERT_EQ(mutated->Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
    // Starts with no properties, so what the accessors return comes from the mutated stream. The
    // result of reading is ignored on purpose: after a failed read the accessors must still work
    // on whatever was taken in.
    KivoPropertySet set{KivoPropertySet::Empty{}};
    (void)set.read(*mutated);
    // The accessors read nothing beyond the values.
    EXPECT_LE(set.getTitle().str().size(), bytes.size());
    EXPECT_LE(set.getKeywords().str().size(), bytes.size());
    (void)set.getCreated();
    (void)set.getTotalEditingTime();
    (void)set.getPageCount();
  }
}

} // namespace
