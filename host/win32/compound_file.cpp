/*
 * Reads a compound file, a small file system of storages and streams kept in sectors, into a tree
 * of CompoundEntry, and writes such a tree back as bytes. Reading goes from the header to the FAT,
 * the directory and the tree, each step using what the one before stored; damage found on the way
 * is thrown and becomes a message in parseCompoundFile. Writing numbers the entries first, lays
 * out their contents next and adds the FAT last, because its size depends on all other sectors.
 * Both sides work in memory only.
 */
#include "host/win32/compound_file.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace host::win32 {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
// In a FAT slot these four values stand in place of the next sector's number: they tell what the
// sector is used for, that a chain ends, or that the sector is free.
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// The same bits as kFreeSector, but used in directory links, where they mean no sibling or no
// child.
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
// A stream of 4095 bytes or fewer is kept in 64-byte pieces of the mini stream; from 4096 bytes on
// it has sectors of its own.
constexpr std::uint32_t kMiniStreamCutoff = 4096;
constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

// Numbers are stored lowest byte first and put together byte by byte, so alignment and the
// machine's byte order do not matter. Nothing checks the bounds here: the caller must know that
// four bytes follow.
std::uint32_t read32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

std::uint16_t read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

void put32(std::string &bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void put16(std::string &bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

// Folds a to z only; other letters compare by their code unit.
char16_t upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? unit - 32 : unit; }

bool sameName(std::u16string_view left, std::u16string_view right) {
  return left.size() == right.size() && compareCompoundNames(left, right) == 0;
}

// A failed parse: the message is all the caller needs.
struct ParseError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw ParseError{std::move(message)}; }

// The parsed file: sectors, the FAT and mini FAT, and the chains read through them.
class Reader {
public:
  // Only a view is kept, so the file's bytes must outlive the Reader.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::unique_ptr<CompoundEntry> read() {
    readHeader();
    readFat();
    readDirectory();
    return buildTree();
  }

private:
  void readHeader() {
    // The fields read below lie within these 512 bytes, the last being the header's FAT location
    // at 76 + 4 * 108 = 508, so the reads need no checks of their own.
    if (bytes_.size() < 512 || !hasCompoundSignature(bytes_))
      fail("no compound-file signature");
    if (read16(bytes_, 28) != 0xFFFE)
      fail("byte order mark at byte 28 is not 0xFFFE");
    const std::uint16_t sectorShift = read16(bytes_, 30);
    // 9 gives sectors of 512 bytes, 12 gives sectors of 4096.
    if (sectorShift != 9 && sectorShift != 12)
      fail("sector shift " + std::to_string(sectorShift) + " at byte 30");
    if (read16(bytes_, 32) != 6)
      fail("mini sector shift at byte 32 is not 6");
    if (read32(bytes_, 56) != kMiniStreamCutoff)
      fail("mini stream cutoff at byte 56 is not 4096");
    sectorSize_ = std::size_t{1} << sectorShift;
    majorVersion_ = read16(bytes_, 26);
    if (bytes_.size() < sectorSize_)
      fail("file shorter than its header");
    // Rounds up, so that a short last sector counts: 1300 bytes with 512-byte sectors leave 788
    // after the header, which makes 2 sectors. The check above keeps the subtraction from
    // wrapping.
    sectorCount_ = (bytes_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    used_.assign(sectorCount_, false);
  }

  // The sector's bytes; the last sector of a file may be short and reads as zero-filled.
  std::string sector(std::uint32_t id) const {
    if (id >= sectorCount_)
      fail("sector " + std::to_string(id) + " lies beyond the file");
    // The header fills a whole sector before sector 0, so with 512-byte sectors sector 2 starts at
    // byte 1536.
    const std::size_t at = (static_cast<std::size_t>(id) + 1) * sectorSize_;
    std::string data(bytes_.substr(at, sectorSize_));
    data.resize(sectorSize_, '\0');
    return data;
  }

  // Takes a sector for one use. FAT, DIFAT, directory, mini stream, mini FAT and large streams
  // share the one table, so a sector can serve only one of them, and a chain that turns back on
  // itself fails instead of running on.
  void claim(std::uint32_t id, const char *what) {
    if (id >= sectorCount_)
      fail(std::string(what) + " sector " + std::to_string(id) + " lies beyond the file");
    if (used_[id])
      fail(std::string(what) + " sector " + std::to_string(id) + " is used twice");
    used_[id] = true;
  }

  void readFat() {
    const std::uint32_t fatSectors = read32(bytes_, 44);
    // Bounds the list of locations, and with it the memory reserved for the FAT, by the real size
    // of the file.
    if (fatSectors > sectorCount_)
      fail("FAT sector count " + std::to_string(fatSectors) + " exceeds the file");
    std::vector<std::uint32_t> locations;
    for (std::size_t i = 0; i < kHeaderDifatEntries && locations.size() < fatSectors; ++i)
      locations.push_back(read32(bytes_, 76 + 4 * i));
    std::uint32_t difat = read32(bytes_, 68);
    // The last number of a DIFAT sector is the link to the next one: a 512-byte sector holds 127
    // locations and the link at byte 508.
    const std::size_t perDifat = sectorSize_ / 4 - 1;
    while (locations.size() < fatSectors) {
      if (difat == kEndOfChain || difat == kFreeSector)
        fail("DIFAT chain ends before all FAT sectors are listed");
      claim(difat, "DIFAT");
      const std::string data = sector(difat);
      for (std::size_t i = 0; i < perDifat && locations.size() < fatSectors; ++i)
        locations.push_back(read32(data, 4 * i));
      difat = read32(data, 4 * perDifat);
    }
    fat_.reserve(locations.size() * (sectorSize_ / 4));
    // The sectors are joined in the order listed, so that fat_[n] is what follows sector n.
    for (const std::uint32_t location : locations) {
      claim(location, "FAT");
      const std::string data = sector(location);
      for (std::size_t i = 0; i < sectorSize_ / 4; ++i)
        fat_.push_back(read32(data, 4 * i));
    }
  }

  // The chain's sectors in order, each claimed, so chains neither loop nor share sectors.
  std::vector<std::uint32_t> chain(std::uint32_t start, const char *what) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = start; id != kEndOfChain;) {
      // The FAT may cover more or fewer sectors than the file has, so the number is checked twice:
      // here for fat_[id], and in claim for used_[id]. A start of kEndOfChain gives an empty
      // chain.
      if (id > kMaxRegularSector || id >= fat_.size())
        fail(std::string(what) + " chain holds the sector " + std::to_string(id));
      claim(id, what);
      ids.push_back(id);
      id = fat_[id];
    }
    return ids;
  }

  std::string chainBytes(std::uint32_t start, const char *what) {
    std::string data;
    for (const std::uint32_t id : chain(start, what))
      data += sector(id);
    return data;
  }

  // Needs the FAT. Besides the directory it loads the mini stream and the mini FAT, which
  // streamContent reads later.
  void readDirectory() {
    directory_ = chainBytes(read32(bytes_, 48), "directory");
    if (directory_.size() < kEntrySize)
      fail("no directory entries");
    if (directory_[66] != static_cast<char>(kTypeRoot))
      fail("the first directory entry is not the root storage");
    // In the root entry, size and start describe the mini stream, which holds the contents of all
    // small streams.
    const std::size_t rootStreamSize = streamSize(0);
    const std::uint32_t rootStart = read32(directory_, 116);
    if (rootStreamSize > 0 || rootStart != kEndOfChain)
      miniStream_ = rootStart == kEndOfChain ? std::string() : chainBytes(rootStart, "mini stream");
    if (miniStream_.size() < rootStreamSize)
      fail("the mini stream is shorter than the root entry says");
    // Cuts off the rest of the last sector, so that a mini sector past the stated size is reported
    // as missing.
    miniStream_.resize(rootStreamSize);
    const std::uint32_t miniFatStart = read32(bytes_, 60);
    // Either value means that the file has no mini FAT.
    if (miniFatStart != kEndOfChain && miniFatStart != kFreeSector) {
      const std::string data = chainBytes(miniFatStart, "mini FAT");
      for (std::size_t at = 0; at + 4 <= data.size(); at += 4)
        miniFat_.push_back(read32(data, at));
    }
    miniUsed_.assign(miniFat_.size(), false);
  }

  std::size_t entryCount() const { return directory_.size() / kEntrySize; }

  std::size_t streamSize(std::size_t entry) const {
    const std::size_t at = entry * kEntrySize + 120;
    std::uint64_t size = read32(directory_, at);
    // Version 3 files may leave garbage in the high half.
    if (majorVersion_ >= 4)
      size |= static_cast<std::uint64_t>(read32(directory_, at + 4)) << 32;
    // Callers resize to this size, so it may not exceed what the file could hold.
    if (size > bytes_.size())
      fail("entry " + std::to_string(entry) + " claims " + std::to_string(size) +
           " bytes, more than the file");
    return static_cast<std::size_t>(size);
  }

  std::u16string entryName(std::size_t entry) const {
    const std::size_t at = entry * kEntrySize;
    const std::uint16_t length = read16(directory_, at + 64);
    // The length is in bytes and counts the closing zero: 64 is 31 characters and the zero. A name
    // of 4 characters has length 10, and the loop below reads 4 units. A length of 0 gives an
    // empty name.
    if (length > 64 || length % 2 != 0)
      fail("entry " + std::to_string(entry) + " has a name length of " + std::to_string(length));
    std::u16string name;
    for (std::size_t i = 0; i + 1 < length / 2u; ++i)
      name.push_back(static_cast<char16_t>(read16(directory_, at + 2 * i)));
    return name;
  }

  std::string streamContent(std::size_t entry) {
    const std::size_t size = streamSize(entry);
    const std::uint32_t start = read32(directory_, entry * kEntrySize + 116);
    std::string data;
    // Here start counts mini sectors, not sectors. A stream of 100 bytes takes two of them, 128
    // bytes, and is cut to 100 at the end. For a size of 0 the loop does not run, so start is not
    // looked at.
    if (size < kMiniStreamCutoff) {
      for (std::uint32_t id = start; id != kEndOfChain && data.size() < size;) {
        if (id >= miniFat_.size() || id >= miniStream_.size() / kMiniSectorSize)
          fail("entry " + std::to_string(entry) + " uses the missing mini sector " +
               std::to_string(id));
        // Mini sectors have numbers of their own, hence a table apart from used_.
        if (miniUsed_[id])
          fail("mini sector " + std::to_string(id) + " is used twice");
        miniUsed_[id] = true;
        data.append(miniStream_, static_cast<std::size_t>(id) * kMiniSectorSize, kMiniSectorSize);
        id = miniFat_[id];
      }
    } else {
      data = chainBytes(start, "stream");
    }
    if (data.size() < size)
      fail("entry " + std::to_string(entry) + " holds fewer bytes than its size");
    // A chain may be longer than the stream; what lies past the size is dropped.
    data.resize(size);
    return data;
  }

  // Walks each storage's sibling tree with an explicit stack; an entry met twice is damage.
  std::unique_ptr<CompoundEntry> buildTree() {
    std::vector<bool> seen(entryCount(), false);
    auto root = std::make_unique<CompoundEntry>();
    root->kind = CompoundEntry::Kind::storage;
    root->name = entryName(0);
    std::memcpy(root->classId.data(), directory_.data() + 80, 16);
    seen[0] = true;
    struct Pending {
      std::uint32_t entry;
      CompoundEntry *parent;
    };
    // The walk starts at the root's child; the root's own sibling links are not read.
    std::vector<Pending> pending{{read32(directory_, 76), root.get()}};
    while (!pending.empty()) {
      const Pending next = pending.back();
      pending.pop_back();
      if (next.entry == kNoEntry)
        continue;
      if (next.entry >= entryCount())
        fail("directory entry " + std::to_string(next.entry) + " does not exist");
      // Since no entry is handled twice, the walk ends even when the links form a circle.
      if (seen[next.entry])
        fail("directory entry " + std::to_string(next.entry) + " is linked twice");
      seen[next.entry] = true;
      const std::size_t at = next.entry * kEntrySize;
      const auto type = static_cast<std::uint8_t>(directory_[at + 66]);
      if (type != kTypeStorage && type != kTypeStream)
        fail("directory entry " + std::to_string(next.entry) + " has the type " +
             std::to_string(type));
      auto child = std::make_unique<CompoundEntry>();
      child->name = entryName(next.entry);
      std::memcpy(child->classId.data(), directory_.data() + at + 80, 16);
      // Left and right siblings belong to the same parent as this entry, while a storage's child
      // link opens a new tree below the entry itself.
      pending.push_back({read32(directory_, at + 68), next.parent});
      pending.push_back({read32(directory_, at + 72), next.parent});
      if (type == kTypeStorage) {
        child->kind = CompoundEntry::Kind::storage;
        pending.push_back({read32(directory_, at + 76), child.get()});
      } else {
        child->bytes = streamContent(next.entry);
      }
      // Only the owning pointer moves, not the entry, so the parent pointers already pending stay
      // good. Children end up in the order of the walk, not by name; the Writer sorts them again.
      next.parent->children.push_back(std::move(child));
    }
    return root;
  }

  std::string_view bytes_;
  std::size_t sectorSize_ = 512;
  std::size_t sectorCount_ = 0;
  std::uint16_t majorVersion_ = 3;
  std::vector<bool> used_;
  std::vector<std::uint32_t> fat_;
  std::string directory_;
  std::string miniStream_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<bool> miniUsed_;
};

// One directory entry of the file being written.
struct OutEntry {
  // Borrowed from the caller's tree, which must stay unchanged while the file is written.
  const CompoundEntry *entry = nullptr;
  // Positions in Writer::entries_, which are also the entries' numbers in the directory.
  std::uint32_t left = kNoEntry, right = kNoEntry, child = kNoEntry;
  bool red = false;
  std::uint32_t start = kEndOfChain;
};

// Builds a version 3 file with 512-byte sectors. The members gather its parts and are not cleared,
// so one Writer serves one write.
class Writer {
public:
  std::optional<std::string> write(const CompoundEntry &root) {
    // The root must be entry 0: the layout and the directory treat that position apart.
    entries_.push_back({&root});
    if (!addChildren(0))
      return std::nullopt;
    layOutStreams();
    return assemble();
  }

private:
  // Each storage's children form a balanced binary tree in name order; the nodes of its deepest
  // level are red and all others black, which keeps the red-black rules.
  bool addChildren(std::size_t parent) {
    // Refers to the caller's entry, not to the element of entries_, so it stays valid when
    // entries_ grows below.
    const CompoundEntry &storage = *entries_[parent].entry;
    std::vector<const CompoundEntry *> sorted;
    for (const auto &child : storage.children) {
      if (child->name.empty() || child->name.size() > kCompoundNameLimit)
        return false;
      sorted.push_back(child.get());
    }
    std::sort(sorted.begin(), sorted.end(), [](const CompoundEntry *a, const CompoundEntry *b) {
      return compareCompoundNames(a->name, b->name) < 0;
    });
    // After sorting, equal names stand side by side, so comparing neighbours finds each duplicate.
    // Names that differ only in ASCII case are duplicates too.
    for (std::size_t i = 1; i < sorted.size(); ++i)
      if (compareCompoundNames(sorted[i - 1]->name, sorted[i]->name) == 0)
        return false;
    // The children get consecutive numbers: sorted[i] is entries_[first + i].
    const std::size_t first = entries_.size();
    for (const CompoundEntry *child : sorted)
      entries_.push_back({child});
    int deepest = 0;
    std::vector<int> depth(sorted.size(), 0);
    const std::function<std::uint32_t(std::size_t, std::size_t, int)> build =
        [&](std::size_t low, std::size_t high, int level) -> std::uint32_t {
      if (low >= high)
        return kNoEntry;
      // The middle child becomes the top of its range. Of four children, number 2 is on top, 1 and
      // 3 are below it, and 0 hangs left of 1; 0 alone is on the deepest level and turns red.
      const std::size_t middle = low + (high - low) / 2;
      depth[middle] = level;
      deepest = std::max(deepest, level);
      const std::uint32_t left = build(low, middle, level + 1);
      const std::uint32_t right = build(middle + 1, high, level + 1);
      entries_[first + middle].left = left;
      entries_[first + middle].right = right;
      return static_cast<std::uint32_t>(first + middle);
    };
    entries_[parent].child = build(0, sorted.size(), 0);
    // A single child is the top of its tree and stays black, hence the test for a depth above 0.
    for (std::size_t i = 0; i < sorted.size(); ++i)
      entries_[first + i].red = deepest > 0 && depth[i] == deepest;
    // Grandchildren are added only when all siblings have their numbers, which keeps each
    // storage's children together.
    for (std::size_t i = 0; i < sorted.size(); ++i)
      if (sorted[i]->isStorage() && !addChildren(first + i))
        return false;
    return true;
  }

  static std::size_t sectorsFor(std::size_t size) { return (size + 511) / 512; }

  void layOutStreams() {
    // Begins after the root, whose start is set in assemble once the mini stream is complete.
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      OutEntry &out = entries_[i];
      if (out.entry->isStorage())
        continue;
      const std::string &data = out.entry->bytes;
      // An empty stream keeps kEndOfChain as its start and takes no space.
      if (data.empty())
        continue;
      if (data.size() < kMiniStreamCutoff) {
        // The mini stream is a multiple of 64 bytes long at this point. With 128 bytes in it, a
        // stream of 100 bytes starts at mini sector 2, adds the links 3 and end of chain, and is
        // filled up with 28 zeros.
        out.start = static_cast<std::uint32_t>(miniStream_.size() / kMiniSectorSize);
        const std::size_t count = (data.size() + kMiniSectorSize - 1) / kMiniSectorSize;
        for (std::size_t i = 0; i < count; ++i)
          miniFat_.push_back(i + 1 < count ? out.start + static_cast<std::uint32_t>(i) + 1
                                           : kEndOfChain);
        miniStream_ += data;
        miniStream_.resize(miniStream_.size() + (count * kMiniSectorSize - data.size()), '\0');
      } else {
        out.start = addChain(data, kEndOfChain);
      }
    }
  }

  // Appends the data as a chain of new sectors; the FAT entries are filled by assemble().
  std::uint32_t addChain(const std::string &data, std::uint32_t empty) {
    if (data.empty())
      return empty;
    // sectors_ grows by whole sectors and chainNext_ by one link for each, so the two stay in step
    // and the division is exact.
    const auto start = static_cast<std::uint32_t>(sectors_.size() / 512);
    const std::size_t count = sectorsFor(data.size());
    for (std::size_t i = 0; i < count; ++i)
      chainNext_.push_back(i + 1 < count ? start + static_cast<std::uint32_t>(i) + 1 : kEndOfChain);
    sectors_ += data;
    sectors_.resize(sectors_.size() + (count * 512 - data.size()), '\0');
    return start;
  }

  std::string directoryBytes() const {
    // Four entries fill a sector, so the count is rounded up: 5 entries make 8 slots. The spare
    // slots keep type 0 and links to no entry.
    std::string data((entries_.size() + 3) / 4 * 4 * kEntrySize, '\0');
    for (std::size_t i = 0; i < data.size() / kEntrySize; ++i) {
      const std::size_t at = i * kEntrySize;
      put32(data, at + 68, kNoEntry);
      put32(data, at + 72, kNoEntry);
      put32(data, at + 76, kNoEntry);
      if (i >= entries_.size())
        continue;
      const OutEntry &out = entries_[i];
      // The root is written under this fixed name, whatever name it has in the tree.
      const std::u16string name = i == 0 ? u"Root Entry" : out.entry->name;
      for (std::size_t c = 0; c < name.size(); ++c)
        put16(data, at + 2 * c, name[c]);
      // Counted in bytes with the closing zero: "Root Entry" gives 2 * 11 = 22.
      put16(data, at + 64, static_cast<std::uint16_t>(2 * (name.size() + 1)));
      const bool storage = i == 0 || out.entry->isStorage();
      data[at + 66] = static_cast<char>(i == 0 ? kTypeRoot : storage ? kTypeStorage : kTypeStream);
      data[at + 67] = out.red ? 0 : 1;
      put32(data, at + 68, out.left);
      put32(data, at + 72, out.right);
      put32(data, at + 76, out.child);
      std::memcpy(data.data() + at + 80, out.entry->classId.data(), 16);
      // The root carries the size and start of the mini stream; other storages have 0 for both.
      const std::size_t size = i == 0 ? miniStreamSize_ : storage ? 0 : out.entry->bytes.size();
      put32(data, at + 116, storage && i != 0 ? 0 : out.start);
      put32(data, at + 120, static_cast<std::uint32_t>(size));
    }
    return data;
  }

  std::optional<std::string> assemble() {
    // The mini stream is placed before directoryBytes is called, because the root entry records
    // its start and size.
    miniStreamSize_ = miniStream_.size();
    entries_[0].start = addChain(miniStream_, kEndOfChain);
    std::string miniFatBytes(miniFat_.size() * 4, '\0');
    for (std::size_t i = 0; i < miniFat_.size(); ++i)
      put32(miniFatBytes, 4 * i, miniFat_[i]);
    // Four bytes of 0xFF read as kFreeSector, so the filling marks unused mini sectors.
    miniFatBytes.resize((miniFatBytes.size() + 511) / 512 * 512, static_cast<char>(0xFF));
    const std::uint32_t miniFatStart = addChain(miniFatBytes, kEndOfChain);
    const std::size_t miniFatSectors = sectorsFor(miniFatBytes.size());
    const std::uint32_t directoryStart = addChain(directoryBytes(), kEndOfChain);

    // The FAT covers every sector, its own and the DIFAT's included.
    const std::size_t dataSectors = sectors_.size() / 512;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
    // FAT and DIFAT sectors need FAT slots themselves, so the counts are raised until they no
    // longer change. 128 data sectors first ask for 1 FAT sector, the 129 then ask for 2, and 130
    // still ask for 2.
    for (;;) {
      const std::size_t total = dataSectors + fatSectors + difatSectors;
      const std::size_t neededFat = (total + 127) / 128;
      // The header lists 109 FAT sectors and each DIFAT sector 127 more: 110 need one DIFAT
      // sector, 237 need two.
      const std::size_t neededDifat =
          neededFat > kHeaderDifatEntries ? (neededFat - kHeaderDifatEntries + 126) / 127 : 0;
      if (neededFat == fatSectors && neededDifat == difatSectors)
        break;
      fatSectors = neededFat;
      difatSectors = neededDifat;
    }
    const std::size_t total = dataSectors + fatSectors + difatSectors;
    // Numbers from here on have other meanings in the FAT and could not name a sector.
    if (total >= kMaxRegularSector)
      return std::nullopt;
    std::string fat(fatSectors * 512, static_cast<char>(0xFF));
    // chainNext_ has one link for each data sector, so the slots of the FAT and then of the DIFAT
    // follow directly. Slots past the last sector stay kFreeSector.
    for (std::size_t i = 0; i < chainNext_.size(); ++i)
      put32(fat, 4 * i, chainNext_[i]);
    for (std::size_t i = 0; i < fatSectors; ++i)
      put32(fat, 4 * (dataSectors + i), kFatSector);
    for (std::size_t i = 0; i < difatSectors; ++i)
      put32(fat, 4 * (dataSectors + fatSectors + i), kDifatSector);

    std::string header(512, '\0');
    std::memcpy(header.data(), kSignature, 8);
    // Version 3 goes with the sector shift 9; the Reader demands the same byte order mark, mini
    // sector shift and cutoff.
    put16(header, 24, 0x003E);
    put16(header, 26, 3);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, static_cast<std::uint32_t>(fatSectors));
    put32(header, 48, directoryStart);
    put32(header, 56, kMiniStreamCutoff);
    put32(header, 60, miniFatSectors == 0 ? kEndOfChain : miniFatStart);
    put32(header, 64, static_cast<std::uint32_t>(miniFatSectors));
    put32(header, 68,
          difatSectors == 0 ? kEndOfChain : static_cast<std::uint32_t>(dataSectors + fatSectors));
    put32(header, 72, static_cast<std::uint32_t>(difatSectors));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i)
      put32(header, 76 + 4 * i,
            i < fatSectors ? static_cast<std::uint32_t>(dataSectors + i) : kFreeSector);

    std::string difat(difatSectors * 512, static_cast<char>(0xFF));
    for (std::size_t i = kHeaderDifatEntries; i < fatSectors; ++i) {
      const std::size_t slot = i - kHeaderDifatEntries;
      // The last four bytes of each sector are left for the link: slot 126 is written at byte 504,
      // and slot 127 at byte 512, the start of the second sector.
      put32(difat, (slot / 127) * 512 + 4 * (slot % 127),
            static_cast<std::uint32_t>(dataSectors + i));
    }
    for (std::size_t d = 0; d < difatSectors; ++d)
      put32(difat, d * 512 + 508,
            d + 1 < difatSectors ? static_cast<std::uint32_t>(dataSectors + fatSectors + d + 1)
                                 : kEndOfChain);
    // This order must match the numbers given out above: data from sector 0, then the FAT, then
    // the DIFAT.
    return header + sectors_ + fat + difat;
  }

  std::vector<OutEntry> entries_;
  std::string miniStream_;
  std::size_t miniStreamSize_ = 0;
  std::vector<std::uint32_t> miniFat_;
  std::string sectors_;
  std::vector<std::uint32_t> chainNext_;
};

} // namespace

// Ignores ASCII case. The entry stays owned by children, so the pointer is good only until that
// child is removed.
CompoundEntry *CompoundEntry::findChild(std::u16string_view childName) const {
  for (const auto &child : children)
    if (sameName(child->name, childName))
      return child.get();
  return nullptr;
}

// A child of the same kind is returned with its content as it is; one of the other kind is removed
// with everything below it. The name is not checked here: an empty or overlong one makes
// serializeCompoundFile return nothing.
CompoundEntry &CompoundEntry::makeChild(std::u16string_view childName, Kind childKind) {
  if (CompoundEntry *existing = findChild(childName)) {
    if (existing->kind == childKind)
      return *existing;
    removeChild(childName);
  }
  auto child = std::make_unique<CompoundEntry>();
  child->kind = childKind;
  child->name = std::u16string(childName);
  children.push_back(std::move(child));
  return *children.back();
}

bool CompoundEntry::removeChild(std::u16string_view childName) {
  const auto found = std::find_if(children.begin(), children.end(), [&](const auto &child) {
    return sameName(child->name, childName);
  });
  if (found == children.end())
    return false;
  children.erase(found);
  return true;
}

// Length decides first, as the directory trees of the format require, so "Z" comes before "AA".
// Only names of equal length are compared by letter.
int compareCompoundNames(std::u16string_view left, std::u16string_view right) {
  if (left.size() != right.size())
    return left.size() < right.size() ? -1 : 1;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const char16_t a = upper(left[i]);
    const char16_t b = upper(right[i]);
    if (a != b)
      return a < b ? -1 : 1;
  }
  return 0;
}

bool hasCompoundSignature(std::string_view bytes) {
  return bytes.size() >= sizeof kSignature &&
         std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

CompoundParse parseCompoundFile(std::string_view bytes) {
  CompoundParse result;
  // The root is set only when the whole file was read, so a damaged file gives a message and no
  // partial tree. Exceptions of other types pass through.
  try {
    result.root = Reader(bytes).read();
  } catch (const ParseError &error) {
    result.error = error.message;
  }
  return result;
}

// Returns nothing when a name is empty, too long or doubled within its storage, or when the file
// would need too many sectors.
std::optional<std::string> serializeCompoundFile(const CompoundEntry &root) {
  return Writer().write(root);
}

} // namespace host::win32
