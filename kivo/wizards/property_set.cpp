/*
 * Reads and writes property sets in a stream of a compound document, and offers the summary texts,
 * numbers and times on top of them. A set holds sections, a section holds properties and a name
 * dictionary, and a property keeps the raw bytes that follow its type in the stream, which the
 * getters decode. Reading follows offsets from set to section to property under one shared byte
 * budget. Writing reserves room for each offset table, writes the contents and fills the table in
 * through a cloned stream. The read and write methods must agree on the layout, so change them
 * together.
 */
#include "kivo/wizards/property_set.h"

#include "host/win32/code_page.h"
#include "host/win32/version.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

using host::com::FAILED;
using host::win32::STREAM_SEEK_CUR;
using host::win32::STREAM_SEEK_SET;

// The first three fields of the id are little-endian in the stream and the last eight bytes stand
// in reading order: F29F85E0 becomes E0 85 9F F2, 4FF9 becomes F9 4F, while AB91 stays AB 91.
const KivoFormatId kSummaryInformationFormatId = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                                  0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
// The hex escape ends before the S because S is no hex digit; a name going on with a digit or a
// letter from A to F would be drawn into the escape.
const std::u16string kSummaryStreamName = u"\x05SummaryInformation";

namespace {

// 1 January 1970 in 100-nanosecond ticks since 1601: 11,644,473,600 seconds times 10,000,000.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
// 60 seconds of 10,000,000 ticks.
constexpr std::uint64_t kFileTicksPerMinute = 600000000ULL;

// What a value of a type occupies: a fixed size, a counted run of bytes or of wide characters.
enum class Sizing { fixed, counted, countedWide, unreadable };

// The vector flag is masked off first, so a vector is sized by its element: 0x1003 gives fixed
// with 4 bytes, as 3 does. fixedSize stays 0 for the other sizings. A type not listed is
// unreadable, since nothing tells where its value would end, and both setValue and readValue
// refuse it.
Sizing sizingOf(std::uint32_t type, std::size_t &fixedSize) {
  fixedSize = 0;
  switch (type & ~kPropertyVectorFlag) {
  // These two occupy no bytes after the type, so a vector of them takes up its count and nothing
  // more.
  case 0:
  case 12:
    return Sizing::fixed;
  case 2:
  case 11:
    fixedSize = 2;
    return Sizing::fixed;
  case 3:
  case 4:
    fixedSize = 4;
    return Sizing::fixed;
  case 5:
  case 6:
  case 7:
  case 20:
  case 64:
    fixedSize = 8;
    return Sizing::fixed;
  case 72:
    fixedSize = 16;
    return Sizing::fixed;
  case 8:
  case 30:
  case 65:
  case 66:
  case 67:
  case 68:
  case 69:
  case 70:
  case 71:
  case 73:
  case 74:
  case 75:
    return Sizing::counted;
  case 31:
    return Sizing::countedWide;
  default:
    return Sizing::unreadable;
  }
}

// The type is compared with its vector flag still on, so a vector of strings such as 0x101E is no
// text here. Type 31 is left out because its characters are two bytes wide.
bool isTextKind(std::uint32_t type) {
  return type == 8 || type == 30 || (type >= 66 && type <= 69);
}

std::uint32_t le32(const std::uint8_t *bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void append32(std::vector<std::uint8_t> &bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t position(KivoPropertyStream &stream) {
  host::win32::ULONGLONG at = 0;
  (void)stream.Seek(0, STREAM_SEEK_CUR, &at);
  return at;
}

// Gives 0 at or beyond the end, where the unsigned subtraction would wrap to a huge number and let
// a false length pass.
std::uint64_t remaining(KivoPropertyStream &stream) {
  const std::uint64_t at = position(stream);
  return at < stream.size() ? stream.size() - at : 0;
}

bool seekTo(KivoPropertyStream &stream, std::uint64_t at) {
  return !FAILED(stream.Seek(static_cast<host::win32::LONGLONG>(at), STREAM_SEEK_SET, nullptr));
}

// A short read counts as a failure, so the whole buffer is filled when this gives true.
bool readBytes(KivoPropertyStream &stream, void *into, std::size_t count) {
  host::win32::ULONG read = 0;
  return !FAILED(stream.Read(into, static_cast<host::win32::ULONG>(count), &read)) && read == count;
}

bool read32(KivoPropertyStream &stream, std::uint32_t &value) {
  std::uint8_t bytes[4];
  if (!readBytes(stream, bytes, 4))
    return false;
  value = le32(bytes);
  return true;
}

bool writeBytes(KivoPropertyStream &stream, const void *bytes, std::size_t count) {
  host::win32::ULONG written = 0;
  return !FAILED(stream.Write(bytes, static_cast<host::win32::ULONG>(count), &written)) &&
         written == count;
}

bool write32(KivoPropertyStream &stream, std::uint32_t value) {
  std::vector<std::uint8_t> bytes;
  append32(bytes, value);
  return writeBytes(stream, bytes.data(), 4);
}

bool write16(KivoPropertyStream &stream, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                 static_cast<std::uint8_t>(value >> 8)};
  return writeBytes(stream, bytes, 2);
}

// Folds ASCII letters and leaves other bytes as they are, whatever the locale, so dictionary keys
// compare the same on each run.
std::string lowerCase(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return text;
}

// Bytes that one read may still take: the values of a damaged stream may overlap, and without
// this a stream could make each of many properties copy the same large value. The outermost
// read (of a set, a section or a property) sets it to the bytes left in its stream.
thread_local std::uint64_t readBudget = 0;
thread_local bool budgetSet = false;

// Starts a budget if none is running and ends it on leaving; a nested scope changes nothing. Were
// a nested scope to set the budget anew, each property would start with a full one, and
// overlapping values could again be copied many times over.
class BudgetScope {
public:
  explicit BudgetScope(std::uint64_t bytes) : owner_(!budgetSet) {
    if (owner_) {
      budgetSet = true;
      readBudget = bytes;
    }
  }
  ~BudgetScope() {
    if (owner_)
      budgetSet = false;
  }
  // A copy of the owning scope would end the budget when it was destroyed, while the read was
  // still going on.
  BudgetScope(const BudgetScope &) = delete;
  BudgetScope &operator=(const BudgetScope &) = delete;

private:
  bool owner_;
};

// A refused request leaves the budget as it was. With 1000 bytes to spend, one value of 900 passes
// and a second property pointing at the same 900 bytes is refused, as 100 are left.
bool spend(std::uint64_t count) {
  if (count > readBudget)
    return false;
  readBudget -= count;
  return true;
}

// Reads one counted element (its length and bytes) onto the value.
bool readCounted(KivoPropertyStream &stream, std::vector<std::uint8_t> &value, bool wide) {
  std::uint32_t length = 0;
  if (!read32(stream, length))
    return false;
  // A wide length counts characters, so it is doubled, in 64 bits: 0x80000000 characters give
  // 0x100000000 bytes instead of wrapping to 0. Both tests stand before the resize so that a false
  // length allocates nothing.
  const std::uint64_t bytes = wide ? 2ULL * length : length;
  if (bytes > remaining(stream) || !spend(bytes + 4))
    return false;
  // The length stays in front of the bytes, which gives the value the layout of the stream and
  // lets writeValue put it out unchanged.
  append32(value, length);
  const std::size_t at = value.size();
  value.resize(at + static_cast<std::size_t>(bytes));
  return readBytes(stream, value.data() + at, static_cast<std::size_t>(bytes));
}

} // namespace

// Builds the stored form in a local buffer and changes the members at the end. A refused type
// therefore leaves the old value in place, and the value passed in may point into this property's
// own bytes.
bool KivoProperty::setValue(const void *value, std::uint32_t type, std::size_t size) {
  std::size_t fixedSize = 0;
  const Sizing sizing = sizingOf(type, fixedSize);
  if (sizing == Sizing::unreadable)
    return false;
  std::vector<std::uint8_t> bytes;
  const bool vector = (type & kPropertyVectorFlag) != 0;
  if (!vector && isTextKind(type)) {
    const char *text = value != nullptr ? static_cast<const char *>(value) : "";
    // The stored length includes the terminator, and the size argument is not used for text: "abc"
    // is kept as 4, 0, 0, 0 followed by a, b, c and 0. A null text is stored as an empty one.
    const std::size_t length = std::strlen(text) + 1;
    append32(bytes, static_cast<std::uint32_t>(length));
    bytes.insert(bytes.end(), text, text + length);
  } else if (!vector && sizing == Sizing::countedWide) {
    const char16_t *text = value != nullptr ? static_cast<const char16_t *>(value) : u"";
    // The length counts characters, terminator included, and not bytes: a text of two characters
    // stores length 3 and 6 bytes, low byte first.
    const std::size_t characters = std::char_traits<char16_t>::length(text) + 1;
    append32(bytes, static_cast<std::uint32_t>(characters));
    for (std::size_t i = 0; i < characters; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(text[i]));
      bytes.push_back(static_cast<std::uint8_t>(text[i] >> 8));
    }
  } else if (value != nullptr) {
    // Without a size the value must tell its own: a fixed type uses its fixed size, a counted one
    // starts with a 4-byte length that is read here, so at least 4 bytes must be readable. A
    // vector has no such default and is stored empty when size is 0.
    if (size == 0 && !vector)
      size = sizing == Sizing::fixed
                 ? fixedSize
                 : 4 + static_cast<std::size_t>(le32(static_cast<const std::uint8_t *>(value)));
    const auto *raw = static_cast<const std::uint8_t *>(value);
    if (size > 0)
      bytes.assign(raw, raw + size);
  }
  type_ = type;
  value_ = std::move(bytes);
  hasValue_ = true;
  return true;
}

// The pointer leads into this property's own bytes and holds until the value is set or read again
// or the property is destroyed. Counted types are returned without their length, except for the
// three types handled separately below.
const std::uint8_t *KivoProperty::getValue(std::size_t &size) const {
  static const std::uint8_t nothing = 0;
  size = 0;
  if (!hasValue_ || (type_ & kPropertyVectorFlag) != 0)
    return nullptr;
  std::size_t fixedSize = 0;
  const Sizing sizing = sizingOf(type_, fixedSize);
  if (sizing == Sizing::fixed) {
    // A property that has a value of no bytes gives a non-null pointer with size 0, which keeps it
    // apart from one without a value.
    size = std::min(fixedSize, value_.size());
    return value_.empty() ? &nothing : value_.data();
  }
  if (sizing == Sizing::unreadable || value_.size() < 4)
    return nullptr;
  const std::size_t length = le32(value_.data());
  const std::size_t stored = value_.size() - 4;
  // Here the pointer starts at the 4-byte length while size counts the data after it: for a length
  // of 10, size is 10 and the data begins 4 bytes in.
  if (type_ == 65 || type_ == 70 || type_ == 75) {
    size = std::min(length, stored);
    return value_.data();
  }
  // The length is limited to the bytes really stored, because setValue takes raw bytes whose
  // length field may claim more.
  size = std::min(sizing == Sizing::countedWide ? 2 * length : length, stored);
  return value_.data() + 4;
}

// On failure the property has no value, but keeps the type once that was read. The bytes are
// gathered in a local buffer, so a value cut short is not kept in part. Padding after the value is
// not consumed; the section seeks to each property by its offset.
bool KivoProperty::readValue(KivoPropertyStream &stream) {
  const BudgetScope budget(remaining(stream));
  hasValue_ = false;
  value_.clear();
  std::uint32_t type = 0;
  if (!read32(stream, type))
    return false;
  type_ = type;
  std::size_t fixedSize = 0;
  const Sizing sizing = sizingOf(type, fixedSize);
  if (sizing == Sizing::unreadable)
    return false;
  std::vector<std::uint8_t> value;
  // A single value is read as one element without a count in front of it; a vector stores its
  // count first, and that count is kept as part of the value.
  std::uint32_t count = 1;
  if ((type & kPropertyVectorFlag) != 0) {
    if (!read32(stream, count) || !spend(4))
      return false;
    append32(value, count);
  }
  if (sizing == Sizing::fixed) {
    // The product is formed in 64 bits, so a large count cannot wrap to a small size and pass the
    // check. Elements of size 0 give 0 bytes and need no loop.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * fixedSize;
    if (bytes > remaining(stream) || !spend(bytes))
      return false;
    const std::size_t at = value.size();
    value.resize(at + static_cast<std::size_t>(bytes));
    if (!readBytes(stream, value.data() + at, static_cast<std::size_t>(bytes)))
      return false;
  } else {
    // Each element takes at least its 4-byte length, so a short stream ends the walk early.
    if (static_cast<std::uint64_t>(count) * 4 > remaining(stream))
      return false;
    for (std::uint32_t i = 0; i < count; ++i)
      if (!readCounted(stream, value, sizing == Sizing::countedWide))
        return false;
  }
  value_ = std::move(value);
  hasValue_ = true;
  return true;
}

bool KivoProperty::writeValue(KivoPropertyStream &stream) const {
  if (!write32(stream, type_) ||
      (!value_.empty() && !writeBytes(stream, value_.data(), value_.size())))
    return false;
  // Fills up to a multiple of 4: 6 bytes get 2 zeros, 5 get 3, and 8 get none because of the outer
  // remainder.
  const std::size_t fill = (4 - value_.size() % 4) % 4;
  const std::uint8_t zeros[4] = {};
  return fill == 0 || writeBytes(stream, zeros, fill);
}

// The first property with the id wins; a later one with the same id is hidden until the first is
// removed.
KivoProperty *KivoPropertySection::getProperty(std::uint32_t id) const {
  for (const auto &property : properties_)
    if (property->getId() == id)
      return property.get();
  return nullptr;
}

// Appends without looking for the id, so a caller that wants no duplicates uses setProperty. The
// reference stays valid as the list grows, since the property is held by pointer.
KivoProperty &KivoPropertySection::addProperty(std::uint32_t id, std::uint32_t type) {
  properties_.push_back(std::make_unique<KivoProperty>(id, type));
  return *properties_.back();
}

bool KivoPropertySection::setProperty(std::uint32_t id, const void *value, std::uint32_t type,
                                      std::size_t size) {
  KivoProperty *property = getProperty(id);
  if (property == nullptr)
    property = &addProperty(id, type);
  return property->setValue(value, type, size);
}

const std::uint8_t *KivoPropertySection::getValue(std::uint32_t id, std::size_t &size) const {
  size = 0;
  const KivoProperty *property = getProperty(id);
  return property != nullptr ? property->getValue(size) : nullptr;
}

bool KivoPropertySection::removeProperty(std::uint32_t id) {
  const auto found = std::find_if(properties_.begin(), properties_.end(),
                                  [&](const auto &property) { return property->getId() == id; });
  if (found == properties_.end())
    return false;
  properties_.erase(found);
  return true;
}

void KivoPropertySection::removeAllProperties() { properties_.clear(); }

std::uint32_t KivoPropertySection::getPropertyId(const std::string &name) const {
  const auto found = dictionary_.find(lowerCase(name));
  return found != dictionary_.end() ? found->second : 0;
}

// A name already present, in any letter case, keeps its first id, because emplace does not
// overwrite.
void KivoPropertySection::setDictionaryName(std::uint32_t id, const std::string &name) {
  dictionary_.emplace(lowerCase(name), id);
}

// Expects the stream at the start of the section, from which the offsets in the table count. The
// old contents go first, so a failure leaves what was read up to then. The stored size is kept but
// does not bound the reading.
bool KivoPropertySection::read(KivoPropertyStream &stream) {
  const BudgetScope budget(remaining(stream));
  removeAllProperties();
  dictionary_.clear();
  name_.clear();
  const std::uint64_t start = position(stream);
  if (!read32(stream, size_) || !read32(stream, count_))
    return false;
  // A table entry is an id and an offset of 4 bytes each.
  if (static_cast<std::uint64_t>(count_) * 8 > remaining(stream))
    return false;
  // The clone has its own position and walks the table, while the original stream jumps to the
  // values; with one stream, each value read would lose the place in the table.
  std::shared_ptr<KivoPropertyStream> table;
  if (FAILED(stream.Clone(table)))
    return false;
  for (std::uint32_t i = 0; i < count_; ++i) {
    std::uint32_t id = 0;
    std::uint32_t offset = 0;
    if (!read32(*table, id) || !read32(*table, offset))
      return false;
    if (!seekTo(stream, start + offset))
      continue;
    // Id 0 is the dictionary and not a typed value. It is not added to the properties, so write
    // puts its entry back.
    if (id == 0) {
      (void)readDictionary(stream);
      continue;
    }
    // A property whose value cannot be read stays in the list without one, and the rest of the
    // table is still read.
    addProperty(id, kPropertyTypeEmpty).readValue(stream);
  }
  return true;
}

bool KivoPropertySection::readDictionary(KivoPropertyStream &stream) {
  std::uint32_t count = 0;
  if (!read32(stream, count) || static_cast<std::uint64_t>(count) * 8 > remaining(stream))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t id = 0;
    std::uint32_t length = 0;
    if (!read32(stream, id) || !read32(stream, length) || length > remaining(stream))
      return false;
    // An overlong name is read up to the limit and the rest is skipped by a seek, so the next
    // entry is found where it begins: a length of 300 keeps 255 bytes and skips 45.
    const std::size_t kept = std::min<std::size_t>(length, kDictionaryNameLimit);
    if (!spend(kept))
      return false;
    std::string name(kept, '\0');
    if (!readBytes(stream, name.data(), kept) ||
        !seekTo(stream, position(stream) + (length - kept)))
      return false;
    // Cuts at the first zero byte and leaves at most 254 characters, which together with the
    // terminator fit the limit on writing.
    name.resize(std::min(std::strlen(name.c_str()), kDictionaryNameLimit - 1));
    // An entry of id 0 in first place carries the section's own name; writeDictionary puts it
    // there.
    if (i == 0 && id == 0)
      name_ = name;
    else
      dictionary_.emplace(lowerCase(name), id);
  }
  return true;
}

// Property 0 is a placeholder that gives the dictionary its entry in the table. It is added before
// the count is taken, so the first write of a section without one raises propertyCount by 1.
bool KivoPropertySection::write(KivoPropertyStream &stream) {
  if (getProperty(0) == nullptr)
    addProperty(0, kPropertyTypeEmpty).setValue(nullptr, kPropertyTypeEmpty);
  count_ = static_cast<std::uint32_t>(properties_.size());
  size_ = 0;
  // Leaves room for the size, the count and 8 bytes for each property: with 3 properties the first
  // value starts at offset 32. Where a value starts is known once those before it are written, so
  // the table is filled in along the way.
  const std::uint64_t start = position(stream);
  if (!write32(stream, size_) || !write32(stream, count_) ||
      !seekTo(stream, start + 8 + 8ULL * count_))
    return false;
  std::uint32_t index = 0;
  for (const auto &property : properties_) {
    const std::uint64_t at = position(stream);
    if (!(property->getId() == 0 ? writeDictionary(stream) : property->writeValue(stream)))
      return false;
    // The entry is written through a clone, which leaves the main stream at the end of the value,
    // where the next one begins.
    std::shared_ptr<KivoPropertyStream> table;
    if (FAILED(stream.Clone(table)) || !seekTo(*table, start + 8 + 8ULL * index) ||
        !write32(*table, property->getId()) ||
        !write32(*table, static_cast<std::uint32_t>(at - start)))
      return false;
    ++index;
  }
  // The size is known once all values are written, so the header is written a second time. The
  // last seek puts the stream behind the section, where the set goes on with the next one.
  const std::uint64_t end = position(stream);
  size_ = static_cast<std::uint32_t>(end - start);
  return seekTo(stream, start) && write32(stream, size_) && write32(stream, count_) &&
         seekTo(stream, end);
}

bool KivoPropertySection::writeDictionary(KivoPropertyStream &stream) const {
  const auto writeEntry = [&](std::uint32_t id, const std::string &name) {
    // The length counts the terminator and stops at the limit: a name of 3 characters is stored
    // with length 4, one of 300 is cut to 254 and stored with length 255.
    const std::size_t length = std::min(name.size() + 1, kDictionaryNameLimit);
    const std::string stored = name.substr(0, length - 1) + '\0';
    return write32(stream, id) && write32(stream, static_cast<std::uint32_t>(length)) &&
           writeBytes(stream, stored.data(), length);
  };
  // The count is one more than the dictionary because the section's name goes first, under id 0.
  if (!write32(stream, static_cast<std::uint32_t>(dictionary_.size() + 1)) || !writeEntry(0, name_))
    return false;
  for (const auto &[name, id] : dictionary_)
    if (!writeEntry(id, name))
      return false;
  return true;
}

KivoPropertySet::KivoPropertySet() : classId_(kSummaryInformationFormatId) {
  host::win32::OSVERSIONINFO version;
  const std::uint32_t running =
      host::win32::GetVersionEx(&version)
          ? ((version.dwMajorVersion & 0xFF) | ((version.dwMinorVersion & 0xFF) << 8))
          : 0;
  // The major version goes in the lowest byte and the minor in the next, with 2 in the upper half:
  // version 5.1 gives 0x00020105.
  osVersion_ = running | (2U << 16);
  KivoPropertySection &section = summary();
  const std::uint16_t codePage = static_cast<std::uint16_t>(host::win32::GetACP());
  const std::uint8_t codePageBytes[2] = {static_cast<std::uint8_t>(codePage),
                                         static_cast<std::uint8_t>(codePage >> 8)};
  section.setProperty(1, codePageBytes, kPropertyTypeShort);
  for (std::uint32_t id = 2; id <= 8; ++id)
    section.setProperty(id, "", kPropertyTypeString);
  section.setProperty(9, "0", kPropertyTypeString);
  const std::uint8_t zeroTime[8] = {};
  // Properties are written in the order they were added, so 13 comes before 12 in the stream.
  for (const std::uint32_t id : {10U, 11U, 13U, 12U})
    section.setProperty(id, zeroTime, kPropertyTypeFileTime);
  const std::uint8_t zero[4] = {};
  for (const std::uint32_t id : {14U, 15U, 16U})
    section.setProperty(id, zero, kPropertyTypeLong);
  section.setProperty(18, "", kPropertyTypeString);
  section.setProperty(19, zero, kPropertyTypeLong);
}

KivoPropertySet::KivoPropertySet(Empty) {}

KivoPropertySet::KivoPropertySet(const KivoFormatId &classId) : classId_(classId) {}

// If the stream cannot be opened the set stays as it was; once reading has begun the old sections
// are gone, even on failure. A set without a summary section still loads, and its summary getters
// then give empty texts.
bool KivoPropertySet::loadFromStorage(host::win32::Storage &storage) {
  std::shared_ptr<KivoPropertyStream> stream;
  if (FAILED(storage.OpenStream(
          kSummaryStreamName, host::win32::STGM_READ | host::win32::STGM_SHARE_EXCLUSIVE, stream)))
    return false;
  if (!read(*stream))
    return false;
  summary_ = findSection(kSummaryInformationFormatId);
  return true;
}

// The commit comes last, so a failed write returns without committing.
bool KivoPropertySet::saveToStorage(host::win32::Storage &storage) {
  std::shared_ptr<KivoPropertyStream> stream;
  if (FAILED(storage.CreateStream(kSummaryStreamName,
                                  host::win32::STGM_CREATE | host::win32::STGM_READWRITE |
                                      host::win32::STGM_SHARE_EXCLUSIVE,
                                  stream)) ||
      !write(*stream))
    return false;
  return !FAILED(storage.Commit());
}

// Offsets of sections count from where the set starts, so that position is taken before the header
// is read. The cached summary pointer is cleared along with the sections it pointed into.
bool KivoPropertySet::read(KivoPropertyStream &stream) {
  const std::uint64_t start = position(stream);
  sections_.clear();
  summary_ = nullptr;
  const BudgetScope budget(remaining(stream));
  // Byte order mark (2), format (2), system version (4), class id (16) and section count (4) make
  // 28 bytes. The mark is stored but not acted on: numbers are read low byte first.
  std::uint8_t header[28];
  if (!readBytes(stream, header, sizeof header))
    return false;
  byteOrder_ = static_cast<std::uint16_t>(header[0] | (header[1] << 8));
  format_ = static_cast<std::uint16_t>(header[2] | (header[3] << 8));
  osVersion_ = le32(header + 4);
  std::copy(header + 8, header + 24, classId_.begin());
  const std::uint32_t count = le32(header + 24);
  if (static_cast<std::uint64_t>(count) * 20 > remaining(stream))
    return false;
  std::shared_ptr<KivoPropertyStream> table;
  if (FAILED(stream.Clone(table)))
    return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t entry[20];
    if (!readBytes(*table, entry, sizeof entry))
      return false;
    KivoFormatId formatId;
    std::copy(entry, entry + 16, formatId.begin());
    auto section = std::make_unique<KivoPropertySection>(formatId);
    // A section that cannot be reached or read is still added, with what it got, so the number of
    // sections matches the stream's count.
    if (seekTo(stream, start + le32(entry + 16)))
      (void)section->read(stream);
    sections_.push_back(std::move(section));
  }
  summary_ = findSection(kSummaryInformationFormatId);
  return true;
}

// Same scheme as in a section: 28 bytes of header and 20 for each section are skipped, so with one
// section its contents start at offset 48, and each table entry is written through a clone
// afterwards.
bool KivoPropertySet::write(KivoPropertyStream &stream) {
  const std::uint64_t start = position(stream);
  const auto count = static_cast<std::uint32_t>(sections_.size());
  if (!write16(stream, byteOrder_) || !write16(stream, format_) || !write32(stream, osVersion_) ||
      !writeBytes(stream, classId_.data(), classId_.size()) || !write32(stream, count) ||
      !seekTo(stream, start + 28 + 20ULL * count))
    return false;
  std::uint32_t index = 0;
  for (const auto &section : sections_) {
    const std::uint64_t at = position(stream);
    if (!section->write(stream))
      return false;
    std::shared_ptr<KivoPropertyStream> table;
    if (FAILED(stream.Clone(table)) || !seekTo(*table, start + 28 + 20ULL * index) ||
        !writeBytes(*table, section->getFormatId().data(), 16) ||
        !write32(*table, static_cast<std::uint32_t>(at - start)))
      return false;
    ++index;
  }
  return true;
}

// Creates the section when it is absent, so a mere query should use findSection. The reference
// holds until the section is removed or the set is read anew.
KivoPropertySection &KivoPropertySet::getSection(const KivoFormatId &formatId) {
  if (KivoPropertySection *found = findSection(formatId))
    return *found;
  sections_.push_back(std::make_unique<KivoPropertySection>(formatId));
  return *sections_.back();
}

KivoPropertySection *KivoPropertySet::findSection(const KivoFormatId &formatId) const {
  for (const auto &section : sections_)
    if (section->getFormatId() == formatId)
      return section.get();
  return nullptr;
}

bool KivoPropertySet::removeSection(const KivoFormatId &formatId) {
  const auto found = std::find_if(sections_.begin(), sections_.end(), [&](const auto &section) {
    return section->getFormatId() == formatId;
  });
  if (found == sections_.end())
    return false;
  // The cached pointer must go before the section is erased, or it would dangle; summary() then
  // looks the section up or creates it again.
  if (found->get() == summary_)
    summary_ = nullptr;
  sections_.erase(found);
  return true;
}

bool KivoPropertySet::setProperty(const KivoFormatId &formatId, std::uint32_t id, const void *value,
                                  std::uint32_t type, std::size_t size) {
  return getSection(formatId).setProperty(id, value, type, size);
}

bool KivoPropertySet::setPropertyValue(const KivoFormatId &formatId, std::uint32_t id,
                                       const void *value, std::size_t size) {
  KivoProperty *property = getProperty(formatId, id);
  if (property == nullptr || property->getType() == kPropertyTypeEmpty)
    return false;
  return property->setValue(value, property->getType(), size);
}

const std::uint8_t *KivoPropertySet::getValue(const KivoFormatId &formatId, std::uint32_t id,
                                              std::size_t &size) const {
  size = 0;
  const KivoPropertySection *section = findSection(formatId);
  return section != nullptr ? section->getValue(id, size) : nullptr;
}

KivoProperty *KivoPropertySet::getProperty(const KivoFormatId &formatId, std::uint32_t id) const {
  const KivoPropertySection *section = findSection(formatId);
  return section != nullptr ? section->getProperty(id) : nullptr;
}

KivoProperty &KivoPropertySet::addProperty(const KivoFormatId &formatId, std::uint32_t id,
                                           std::uint32_t type) {
  return getSection(formatId).addProperty(id, type);
}

bool KivoPropertySet::removeProperty(const KivoFormatId &formatId, std::uint32_t id) {
  KivoPropertySection *section = findSection(formatId);
  return section != nullptr && section->removeProperty(id);
}

// Used by the setters, since it may create the section. The getters test the pointer themselves
// and leave the set unchanged.
KivoPropertySection &KivoPropertySet::summary() {
  if (summary_ == nullptr)
    summary_ = &getSection(kSummaryInformationFormatId);
  return *summary_;
}

KivoString KivoPropertySet::summaryText(std::uint32_t id) const {
  const KivoProperty *property = summary_ != nullptr ? summary_->getProperty(id) : nullptr;
  if (property == nullptr || !isTextKind(property->getType()))
    return KivoString();
  std::size_t size = 0;
  const std::uint8_t *value = property->getValue(size);
  if (value == nullptr)
    return KivoString();
  // The stored size normally includes the terminator, so the text ends at the first zero byte, or
  // at the size if there is none.
  const auto *text = reinterpret_cast<const char *>(value);
  return KivoString(std::string(text, std::find(text, text + size, '\0')));
}

void KivoPropertySet::setSummaryText(std::uint32_t id, const KivoString &text) {
  summary().setProperty(id, text.c_str(), kPropertyTypeString);
}

// Puts together up to 4 bytes, low byte first, without a sign: 0x34, 0x12 gives "4660", and four
// bytes of 0xFF give "4294967295".
KivoString KivoPropertySet::summaryNumber(std::uint32_t id) const {
  std::size_t size = 0;
  const std::uint8_t *value = summary_ != nullptr ? summary_->getValue(id, size) : nullptr;
  if (value == nullptr || size == 0)
    return KivoString();
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(size, 4); ++i)
    number |= static_cast<std::uint32_t>(value[i]) << (8 * i);
  return KivoString(std::to_string(number));
}

void KivoPropertySet::setSummaryNumber(std::uint32_t id, std::uint32_t value) {
  std::vector<std::uint8_t> bytes;
  append32(bytes, value);
  summary().setProperty(id, bytes.data(), kPropertyTypeLong);
}

bool KivoPropertySet::summaryFileTime(std::uint32_t id, std::uint64_t &time) const {
  time = 0;
  std::size_t size = 0;
  const std::uint8_t *value = summary_ != nullptr ? summary_->getValue(id, size) : nullptr;
  if (value == nullptr || size < 8)
    return false;
  // Starts at the highest byte, so that the lowest, stored first, ends up in the lowest place.
  for (int i = 7; i >= 0; --i)
    time = (time << 8) | value[i];
  return true;
}

// A time of 0, as a new set has it, counts as no date and gives an empty text. Otherwise the
// result is the local date in the form of the user's locale.
KivoString KivoPropertySet::summaryDate(std::uint32_t id) const {
  std::uint64_t time = 0;
  if (!summaryFileTime(id, time) || time == 0)
    return KivoString();
  // Times before 1970 are subtracted the other way round and negated, because the unsigned
  // difference would wrap.
  const std::time_t seconds =
      time >= kUnixEpochAsFileTime
          ? static_cast<std::time_t>((time - kUnixEpochAsFileTime) / 10000000)
          : -static_cast<std::time_t>((kUnixEpochAsFileTime - time) / 10000000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr)
    return KivoString();
  std::ostringstream text;
  try {
    text.imbue(std::locale(""));
  } catch (const std::runtime_error &) {
    // The environment names a locale that is not installed: the classic one serves.
  }
  text << std::put_time(&local, "%x");
  return KivoString(text.str());
}

void KivoPropertySet::setSummaryTimeNow(std::uint32_t id) {
  const std::uint64_t now = fileTimeNow();
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<std::uint8_t>(now >> (8 * i));
  summary().setProperty(id, bytes, kPropertyTypeFileTime);
}

std::uint64_t KivoPropertySet::fileTimeNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochAsFileTime +
         static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100);
}

void KivoPropertySet::incrementRevisionNumber() {
  const std::string stored = getRevisionNumber().str();
  unsigned long number = 0;
  // 19 digits are at most 9999999999999999999, which fits a 64-bit unsigned long even after adding
  // 1; longer numbers could make stoul throw. "41" becomes "42", while "3a" starts again at "1".
  const bool decimal =
      !stored.empty() && stored.size() <= 19 &&
      std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (decimal)
    number = std::stoul(stored);
  setSummaryText(9, KivoString(std::to_string(number + 1)));
}

void KivoPropertySet::startEditing() { editStart_ = fileTimeNow(); }

void KivoPropertySet::stopEditing() {
  // The start time is 0 until startEditing has run, so a stop without a start changes nothing.
  if (editStart_ == 0)
    return;
  std::uint64_t stored = 0;
  (void)summaryFileTime(10, stored);
  // Property 10 has the type of a file time but holds a duration in the same ticks. The stored
  // part counts as 0 when the property is absent.
  const std::uint64_t total = stored + (fileTimeNow() - editStart_);
  std::uint8_t bytes[8];
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<std::uint8_t>(total >> (8 * i));
  summary().setProperty(10, bytes, kPropertyTypeFileTime);
}

KivoString KivoPropertySet::getTotalEditingTime() const {
  std::uint64_t stored = 0;
  (void)summaryFileTime(10, stored);
  // The two parts are added before dividing, so their part minutes count together: 90 seconds
  // stored and 45 running give "2 min", where dividing each would give 1.
  const std::uint64_t running = editStart_ != 0 ? fileTimeNow() - editStart_ : 0;
  return KivoString(std::to_string((stored + running) / kFileTicksPerMinute) + " min");
}
