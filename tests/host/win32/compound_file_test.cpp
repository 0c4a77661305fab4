// Compound files written and read back (small, large, empty and nested streams, a file big enough
// to need a DIFAT chain), damaged files refused with the spot named, and storages opened from
// real files with their access modes.
#include "host/win32/compound_file.h"
#include "host/win32/structured_storage.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace host::win32;

// Reads a little-endian number from its highest byte down: the bytes 01 02 00 00 give 0x201. The
// cast to an unsigned byte keeps 0x80 and above from being sign-extended into the upper bits. The
// caller must make sure that four bytes exist at the offset.
std::uint32_t get32(const std::string &bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The counterpart of get32: overwrites four bytes in place, lowest first, without growing the
// string.
void set32(std::string &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Gives repeatable content that depends on position and seed: seed 1 starts 1, 32, 63. Streams
// with different seeds differ at the same offset, so one read back with another's bytes is
// noticed.
std::string pattern(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
  return bytes;
}

// The returned reference stays good while more children are added, because the storage holds them
// through unique_ptr and only the pointers move.
CompoundEntry &addStream(CompoundEntry &storage, const std::u16string &name, std::string bytes) {
  CompoundEntry &stream = storage.makeChild(name, CompoundEntry::Kind::stream);
  stream.bytes = std::move(bytes);
  return stream;
}

// The sizes sit around the format's limit of 4096 bytes: shorter streams are packed into 64-byte
// pieces of a shared mini stream, while those of 4096 or more get sectors of their own. So 4095
// and 4096 take different paths, and 9000 bytes need a chain of 18 sectors of 512.
std::unique_ptr<CompoundEntry> sampleTree() {
  auto root = std::make_unique<CompoundEntry>();
  root->kind = CompoundEntry::Kind::storage;
  addStream(*root, u"\x05SummaryInformation", pattern(180, 1));
  addStream(*root, u"WordDocument", pattern(9000, 2));
  addStream(*root, u"Empty", "");
  addStream(*root, u"Exactly4096", pattern(4096, 3));
  addStream(*root, u"Just4095", pattern(4095, 4));
  CompoundEntry &pool = root->makeChild(u"ObjectPool", CompoundEntry::Kind::storage);
  // A class id that is not all zeros, so that losing it on the way would show in the comparison.
  pool.classId[0] = 0x42;
  addStream(pool, u"Inner", pattern(70, 5));
  // Adds streams of 0 to 800 bytes with names of growing length. With the root this makes 17
  // directory entries, and since a sector holds four of them, the directory needs a chain of five
  // sectors.
  for (int i = 0; i < 9; ++i)
    addStream(*root, u"S" + std::u16string(static_cast<std::size_t>(i) + 1, u'x'),
              pattern(static_cast<std::size_t>(i) * 100, i));
  return root;
}

// Every stream and storage of the two trees, by name, with equal contents.
void expectSameTree(const CompoundEntry &expected, const CompoundEntry &actual) {
  // With equal counts, finding every expected name also rules out extra children. Children are
  // matched by name, so their order may differ after reading. The two roots themselves are not
  // compared.
  ASSERT_EQ(actual.children.size(), expected.children.size());
  for (const auto &child : expected.children) {
    const CompoundEntry *found = actual.findChild(child->name);
    ASSERT_NE(found, nullptr) << std::string(child->name.begin(), child->name.end());
    EXPECT_EQ(found->kind, child->kind);
    EXPECT_EQ(found->classId, child->classId);
    EXPECT_EQ(found->bytes, child->bytes);
    expectSameTree(*child, *found);
  }
}

TEST(CompoundFile, WrittenTreesReadBackWhole) {
  const auto tree = sampleTree();
  const auto bytes = serializeCompoundFile(*tree);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_TRUE(hasCompoundSignature(*bytes));
  const CompoundParse parsed = parseCompoundFile(*bytes);
  ASSERT_TRUE(parsed.root) << parsed.error;
  // sampleTree gives its root no name; this one comes from writing and reading the file.
  EXPECT_EQ(parsed.root->name, u"Root Entry");
  expectSameTree(*tree, *parsed.root);
  // Names are found as the format compares them, ignoring the case of ASCII letters.
  EXPECT_NE(parsed.root->findChild(u"worddocument"), nullptr);
  EXPECT_EQ(parsed.root->findChild(u"WordDocumen"), nullptr);
}

// The header has room for 109 FAT sector numbers, and further ones go to DIFAT sectors. 7,400,000
// bytes take 14,454 sectors of 512, and at 128 entries per FAT sector those alone need 113, so the
// list must overflow into one DIFAT sector.
TEST(CompoundFile, AFileOfMoreThanOneHundredAndNineFatSectorsKeepsADifatChain) {
  CompoundEntry root;
  root.kind = CompoundEntry::Kind::storage;
  addStream(root, u"Big", pattern(7'400'000, 9));
  const auto bytes = serializeCompoundFile(root);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_GT(get32(*bytes, 44), 109U) << "FAT sectors";
  EXPECT_EQ(get32(*bytes, 72), 1U) << "DIFAT sectors";
  const CompoundParse parsed = parseCompoundFile(*bytes);
  ASSERT_TRUE(parsed.root) << parsed.error;
  EXPECT_EQ(parsed.root->findChild(u"Big")->bytes, root.children[0]->bytes);
}

TEST(CompoundFile, TreesThatCannotBeWrittenGiveNothing) {
  CompoundEntry root;
  root.kind = CompoundEntry::Kind::storage;
  // The name field holds 32 UTF-16 units including the terminating zero, so 31 is the longest name
  // and 32 is one too many.
  addStream(root, std::u16string(32, u'n'), "too long a name");
  EXPECT_FALSE(serializeCompoundFile(root).has_value());
  // The long name must go first, or it would be the cause of the second refusal as well.
  root.children.clear();
  addStream(root, u"Twice", "a");
  root.children.push_back(std::make_unique<CompoundEntry>());
  // Differs from its sibling in case alone, which counts as the same name because names compare
  // without regard to ASCII case.
  root.children.back()->name = u"TWICE";
  EXPECT_FALSE(serializeCompoundFile(root).has_value());
}

TEST(CompoundFile, DamagedFilesAreRefusedWithTheSpotNamed) {
  const auto tree = sampleTree();
  const std::string good = *serializeCompoundFile(*tree);
  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512: sector 0 is at byte
  // 512. Header offset 48 holds the directory's first sector and offset 76 the first FAT sector.
  const std::size_t directory = (get32(good, 48) + 1) * 512;
  const std::size_t firstFat = (get32(good, 76) + 1) * 512;
  struct Case {
    const char *what;
    std::function<void(std::string &)> damage;
    const char *error;
  };
  // Offsets 30, 44 and 76 are header fields. Those from directory + 1 * 128 lie in entry 1, the
  // first after the root: its name length in bytes at 64, its type at 66 and its stream size at
  // 120. A length of 70 is more than the 64-byte name field.
  const Case cases[] = {
      {"short", [](std::string &b) { b.resize(300); }, "no compound-file signature"},
      {"signature", [](std::string &b) { b[0] = 'P'; }, "no compound-file signature"},
      {"sector shift", [](std::string &b) { b[30] = 20; }, "sector shift 20 at byte 30"},
      {"FAT count", [](std::string &b) { set32(b, 44, 0x40000000); }, "exceeds the file"},
      {"FAT beyond the file", [](std::string &b) { set32(b, 76, 0x00FFFFFF); },
       "lies beyond the file"},
      {"directory chain loops",
       [&](std::string &b) {
         const std::uint32_t start = get32(b, 48);
         // A FAT entry holds the number of the next sector in its chain, so this one now leads
         // back to itself. The sample is small enough for the entry to lie in the first FAT
         // sector.
         set32(b, firstFat + 4 * start, start);
       },
       "is used twice"},
      {"directory entry linked twice",
       [&](std::string &b) {
         // The root's child becomes its own left sibling.
         const std::uint32_t child = get32(b, directory + 76);
         // Entries are 128 bytes long, with the left sibling's number at 68 and the child's at 76.
         // The root is entry 0, so its child field is read straight from the directory's start.
         set32(b, directory + child * 128 + 68, child);
       },
       "is linked twice"},
      {"stream larger than the file",
       [&](std::string &b) { set32(b, directory + 1 * 128 + 120, 0x7FFFFFFF); },
       "more than the file"},
      {"name length", [&](std::string &b) { b[directory + 1 * 128 + 64] = 70; },
       "has a name length of 70"},
      {"entry type", [&](std::string &b) { b[directory + 1 * 128 + 66] = 7; }, "has the type 7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Damage is done to a fresh copy, so a case shows its own fault and not that of the one
    // before.
    std::string bytes = good;
    c.damage(bytes);
    const CompoundParse parsed = parseCompoundFile(bytes);
    // A damaged file gives no tree at all, not the part that was readable.
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
  }
}

class StorageFiles : public testing::Test {
protected:
  std::string path(const char *name) const { return (folder_.path() / name).string(); }
  static std::string streamText(Storage &storage, const std::u16string &name) {
    std::shared_ptr<StorageStream> stream;
    if (host::com::FAILED(storage.OpenStream(name, STGM_READ, stream)))
      return "<none>";
    std::string text(static_cast<std::size_t>(stream->size()), '\0');
    ULONG read = 0;
    EXPECT_EQ(stream->Read(text.data(), static_cast<ULONG>(text.size()), &read), host::com::S_OK);
    text.resize(read);
    return text;
  }
  // Replaces a stream of the same name. The stream is released on return, before the caller
  // commits or drops the storage.
  static void writeStream(Storage &storage, const std::u16string &name, const std::string &text) {
    std::shared_ptr<StorageStream> stream;
    ASSERT_EQ(storage.CreateStream(name, STGM_CREATE | STGM_READWRITE, stream), host::com::S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write(text.data(), static_cast<ULONG>(text.size()), &written),
              host::com::S_OK);
  }

  kivo_test::TempDir folder_;
};

TEST_F(StorageFiles, ACreatedFileHoldsItsStreamsOnceCommitted) {
  std::shared_ptr<Storage> storage;
  ASSERT_EQ(StgCreateDocfile(path("new.doc"), STGM_READWRITE | STGM_TRANSACTED, storage),
            host::com::S_OK);
  writeStream(*storage, u"Notes", "first words");
  {
    // Opened while the writer still holds its change: the file is already a valid storage, but the
    // stream is not in it yet.
    std::shared_ptr<Storage> before;
    ASSERT_EQ(StgOpenStorage(path("new.doc"), STGM_READ, before), host::com::S_OK);
    EXPECT_EQ(streamText(*before, u"Notes"), "<none>") << "not yet committed";
  }
  ASSERT_EQ(storage->Commit(), host::com::S_OK);
  // Opened anew after the commit. The lower-case name below finds "Notes" too.
  std::shared_ptr<Storage> after;
  ASSERT_EQ(StgOpenStorage(path("new.doc"), STGM_READ, after), host::com::S_OK);
  EXPECT_EQ(streamText(*after, u"notes"), "first words");
  EXPECT_EQ(StgIsStorageFile(path("new.doc")), host::com::S_OK);
  // A second creation needs the create flag.
  std::shared_ptr<Storage> again;
  EXPECT_EQ(StgCreateDocfile(path("new.doc"), STGM_READWRITE, again), STG_E_FILEALREADYEXISTS);
}

// Without STGM_TRANSACTED no Commit is called: the changes reach the file when the last pointer
// goes at the end of the inner block, so the file must be reopened after it.
TEST_F(StorageFiles, ADirectStorageKeepsItsChangesWhenReleased) {
  {
    std::shared_ptr<Storage> storage;
    ASSERT_EQ(StgCreateDocfile(path("direct.doc"), STGM_READWRITE, storage), host::com::S_OK);
    writeStream(*storage, u"Data", "kept");
  }
  std::shared_ptr<Storage> reopened;
  ASSERT_EQ(StgOpenStorage(path("direct.doc"), STGM_READ, reopened), host::com::S_OK);
  EXPECT_EQ(streamText(*reopened, u"Data"), "kept");
}

TEST_F(StorageFiles, OpeningAnswersForEveryKindOfFile) {
  std::ofstream(path("plain.txt")) << "just text, long enough to be more than a signature";
  std::string damaged = *serializeCompoundFile(*sampleTree());
  // Keeps the whole 512-byte header and 88 bytes of the first sector. The signature is still
  // found, so the answer is a corrupt file and not an invalid header as for plain text.
  damaged.resize(600);
  std::ofstream(path("damaged.doc"), std::ios::binary) << damaged;
  {
    std::shared_ptr<Storage> storage;
    ASSERT_EQ(StgCreateDocfile(path("locked.doc"), STGM_READWRITE, storage), host::com::S_OK);
    writeStream(*storage, u"Data", "read only");
  }
  // Taken away after the file is written, since creating it and adding its stream need write
  // access.
  fs::permissions(path("locked.doc"), fs::perms::owner_read, fs::perm_options::replace);

  // An existing file that is no storage gives S_FALSE, a success code, whereas a missing one gives
  // an error.
  EXPECT_EQ(StgIsStorageFile(path("plain.txt")), host::com::S_FALSE);
  EXPECT_EQ(StgIsStorageFile(path("missing.doc")), STG_E_FILENOTFOUND);
  struct Case {
    const char *file;
    DWORD mode;
    HRESULT result;
  };
  const Case cases[] = {
      {"missing.doc", STGM_READ, STG_E_FILENOTFOUND},
      {"plain.txt", STGM_READ, STG_E_INVALIDHEADER},
      {"damaged.doc", STGM_READ, STG_E_DOCFILECORRUPT},
      {"locked.doc", STGM_READWRITE | STGM_TRANSACTED, STG_E_ACCESSDENIED},
      {"locked.doc", STGM_READ | STGM_SHARE_DENY_WRITE, host::com::S_OK},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.mode));
    std::shared_ptr<Storage> storage;
    EXPECT_EQ(StgOpenStorage(path(c.file), c.mode, storage), c.result);
    // The out pointer is set exactly when opening succeeds, so a failed call leaves nothing to
    // use.
    EXPECT_EQ(storage != nullptr, c.result == host::com::S_OK);
  }
  // A storage opened for reading reads, and refuses every write.
  std::shared_ptr<Storage> reader;
  ASSERT_EQ(StgOpenStorage(path("locked.doc"), STGM_READ, reader), host::com::S_OK);
  EXPECT_EQ(streamText(*reader, u"Data"), "read only");
  std::shared_ptr<StorageStream> stream;
  // Asking for write access is refused on opening the stream, before any Write.
  EXPECT_EQ(reader->OpenStream(u"Data", STGM_READWRITE, stream), STG_E_ACCESSDENIED);
  EXPECT_EQ(reader->CreateStream(u"New", STGM_CREATE | STGM_READWRITE, stream), STG_E_ACCESSDENIED);
  EXPECT_EQ(reader->Commit(), STG_E_ACCESSDENIED);
  ASSERT_EQ(reader->OpenStream(u"Data", STGM_READ, stream), host::com::S_OK);
  // A stream opened for reading refuses too, so the rule holds at the stream as well as at the
  // storage.
  ULONG written = 0;
  EXPECT_EQ(stream->Write("x", 1, &written), STG_E_ACCESSDENIED);
}

TEST_F(StorageFiles, StreamsSeekAndCloneWithPositionsOfTheirOwn) {
  std::shared_ptr<Storage> storage;
  ASSERT_EQ(StgCreateDocfile(path("seek.doc"), STGM_READWRITE | STGM_TRANSACTED, storage),
            host::com::S_OK);
  writeStream(*storage, u"Data", "0123456789");
  std::shared_ptr<StorageStream> stream;
  ASSERT_EQ(storage->OpenStream(u"Data", STGM_READWRITE, stream), host::com::S_OK);
  ULONGLONG at = 0;
  ASSERT_EQ(stream->Seek(-3, STREAM_SEEK_END, &at), host::com::S_OK);
  // Three back from the end of ten bytes is position 7.
  EXPECT_EQ(at, 7U);
  std::shared_ptr<StorageStream> clone;
  ASSERT_EQ(stream->Clone(clone), host::com::S_OK);
  char buffer[8] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(buffer, 8, &read), host::com::S_OK);
  EXPECT_EQ(std::string(buffer, read), "789") << "a short read at the end";
  // The clone shares the bytes but has its own position: reading "01" through it does not move the
  // original, which stays at 10.
  ASSERT_EQ(clone->Seek(0, STREAM_SEEK_SET, nullptr), host::com::S_OK);
  ASSERT_EQ(clone->Read(buffer, 2, &read), host::com::S_OK);
  EXPECT_EQ(std::string(buffer, read), "01");
  // From position 10, going back 11 would end at -1, before the start, and is refused.
  EXPECT_EQ(stream->Seek(-11, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
  // Writing past the end fills the gap with zeros.
  ASSERT_EQ(stream->Seek(12, STREAM_SEEK_SET, nullptr), host::com::S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("!", 1, &written), host::com::S_OK);
  // The write at position 12 makes 13 bytes, with zeros at 10 and 11. The expected text is given
  // its length so that it does not stop at the first zero. The storage is not committed, yet a
  // stream opened through it sees the change.
  EXPECT_EQ(streamText(*storage, u"Data"), std::string("0123456789\0\0!", 13));
}

} // namespace
