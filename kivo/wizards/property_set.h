// Property sets: the serialised properties kept in a stream of a compound document, with the
// accessors of the summary-information section. The summary information of template documents
// (summary_info_doc.h) reads them; the writer exists so that such documents can be made.
//
// Streams are outside input: every count, length and offset read is checked against the bytes
// left in the stream before anything is allocated, vectors of empty elements are not walked one
// by one, and dictionary names are cut at 255 bytes, so a hostile stream costs no more memory
// than its own size.
#pragma once

#include "kivo/foundation/kivo_string.h"

#include "host/win32/structured_storage.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using KivoFormatId = std::array<std::uint8_t, 16>;

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}, stored in the stream's byte order.
extern const KivoFormatId kSummaryInformationFormatId;
// The summary stream's name: the character 5 and "SummaryInformation".
extern const std::u16string kSummaryStreamName;

inline constexpr std::uint32_t kPropertyVectorFlag = 0x1000;
inline constexpr std::uint32_t kPropertyTypeEmpty = 0;
inline constexpr std::uint32_t kPropertyTypeShort = 2;
inline constexpr std::uint32_t kPropertyTypeLong = 3;
inline constexpr std::uint32_t kPropertyTypeFileTime = 64;
inline constexpr std::uint32_t kPropertyTypeString = 30;
inline constexpr std::uint32_t kPropertyTypeWideString = 31;
inline constexpr std::size_t kDictionaryNameLimit = 255;

using KivoPropertyStream = host::win32::StorageStream;

class KivoProperty {
public:
  explicit KivoProperty(std::uint32_t id, std::uint32_t type = kPropertyTypeEmpty)
      : id_(id), type_(type) {}

  [[nodiscard]] std::uint32_t getId() const { return id_; }
  [[nodiscard]] std::uint32_t getType() const { return type_; }
  // The string kinds take a zero-terminated text (char, or char16_t for 31); other types their
  // stored bytes, `size` of them. False for an unreadable type.
  bool setValue(const void *value, std::uint32_t type, std::size_t size = 0);
  [[nodiscard]] bool hasValue() const { return hasValue_; }
  // The value as the section hands it out; null for a vector or a property without a value.
  [[nodiscard]] const std::uint8_t *getValue(std::size_t &size) const;

  bool readValue(KivoPropertyStream &stream);
  bool writeValue(KivoPropertyStream &stream) const;

private:
  std::uint32_t id_;
  std::uint32_t type_;
  bool hasValue_ = false;
  std::vector<std::uint8_t> value_;
};

class KivoPropertySection {
public:
  explicit KivoPropertySection(const KivoFormatId &formatId) : formatId_(formatId) {}

  [[nodiscard]] const KivoFormatId &getFormatId() const { return formatId_; }
  void setFormatId(const KivoFormatId &formatId) { formatId_ = formatId; }
  [[nodiscard]] const std::string &getName() const { return name_; }
  void setName(const std::string &name) { name_ = name; }
  [[nodiscard]] std::uint32_t getSize() const { return size_; }
  [[nodiscard]] std::uint32_t getCount() const { return count_; }

  [[nodiscard]] KivoProperty *getProperty(std::uint32_t id) const;
  KivoProperty &addProperty(std::uint32_t id, std::uint32_t type);
  // Adds the property when absent.
  bool setProperty(std::uint32_t id, const void *value, std::uint32_t type, std::size_t size = 0);
  [[nodiscard]] const std::uint8_t *getValue(std::uint32_t id, std::size_t &size) const;
  bool removeProperty(std::uint32_t id);
  void removeAllProperties();
  [[nodiscard]] std::size_t propertyCount() const { return properties_.size(); }
  // The id that the dictionary gives the name (in any letter case); 0 when it gives none.
  [[nodiscard]] std::uint32_t getPropertyId(const std::string &name) const;
  void setDictionaryName(std::uint32_t id, const std::string &name);
  [[nodiscard]] const std::map<std::string, std::uint32_t> &getDictionary() const {
    return dictionary_;
  }

  bool read(KivoPropertyStream &stream);
  bool write(KivoPropertyStream &stream);

private:
  bool readDictionary(KivoPropertyStream &stream);
  bool writeDictionary(KivoPropertyStream &stream) const;

  KivoFormatId formatId_;
  std::uint32_t size_ = 0;
  std::uint32_t count_ = 0;
  std::list<std::unique_ptr<KivoProperty>> properties_;
  std::map<std::string, std::uint32_t> dictionary_;
  std::string name_;
};

class KivoPropertySet {
public:
  // A new summary set with its empty properties.
  KivoPropertySet();
  struct Empty {};
  // No sections.
  explicit KivoPropertySet(Empty);
  // No sections, the given class id.
  explicit KivoPropertySet(const KivoFormatId &classId);

  bool loadFromStorage(host::win32::Storage &storage);
  bool saveToStorage(host::win32::Storage &storage);
  bool read(KivoPropertyStream &stream);
  bool write(KivoPropertyStream &stream);

  KivoPropertySection &getSection(const KivoFormatId &formatId);
  [[nodiscard]] KivoPropertySection *findSection(const KivoFormatId &formatId) const;
  bool removeSection(const KivoFormatId &formatId);
  [[nodiscard]] std::size_t getSectionCount() const { return sections_.size(); }

  bool setProperty(const KivoFormatId &formatId, std::uint32_t id, const void *value,
                   std::uint32_t type, std::size_t size = 0);
  // The existing property takes the value with its type unchanged; false when it is absent or
  // of type 0.
  bool setPropertyValue(const KivoFormatId &formatId, std::uint32_t id, const void *value,
                        std::size_t size = 0);
  [[nodiscard]] const std::uint8_t *getValue(const KivoFormatId &formatId, std::uint32_t id,
                                             std::size_t &size) const;
  [[nodiscard]] KivoProperty *getProperty(const KivoFormatId &formatId, std::uint32_t id) const;
  KivoProperty &addProperty(const KivoFormatId &formatId, std::uint32_t id, std::uint32_t type);
  bool removeProperty(const KivoFormatId &formatId, std::uint32_t id);

  [[nodiscard]] std::uint16_t getByteOrder() const { return byteOrder_; }
  void setByteOrder(std::uint16_t mark) { byteOrder_ = mark; }
  [[nodiscard]] std::uint16_t getFormat() const { return format_; }
  void setFormat(std::uint16_t format) { format_ = format; }
  [[nodiscard]] std::uint32_t getOSVersion() const { return osVersion_; }
  void setOSVersion(std::uint32_t version) { osVersion_ = version; }
  [[nodiscard]] const KivoFormatId &getClassId() const { return classId_; }
  void setClassId(const KivoFormatId &classId) { classId_ = classId; }

  // The summary accessors; a getter of an absent property gives an empty text.
  [[nodiscard]] KivoString getTitle() const { return summaryText(2); }
  void setTitle(const KivoString &text) { setSummaryText(2, text); }
  [[nodiscard]] KivoString getSubject() const { return summaryText(3); }
  void setSubject(const KivoString &text) { setSummaryText(3, text); }
  [[nodiscard]] KivoString getAuthor() const { return summaryText(4); }
  void setAuthor(const KivoString &text) { setSummaryText(4, text); }
  [[nodiscard]] KivoString getKeywords() const { return summaryText(5); }
  void setKeywords(const KivoString &text) { setSummaryText(5, text); }
  [[nodiscard]] KivoString getComments() const { return summaryText(6); }
  void setComments(const KivoString &text) { setSummaryText(6, text); }
  [[nodiscard]] KivoString getTemplate() const { return summaryText(7); }
  void setTemplate(const KivoString &text) { setSummaryText(7, text); }
  [[nodiscard]] KivoString getLastAuthor() const { return summaryText(8); }
  void setLastAuthor(const KivoString &text) { setSummaryText(8, text); }
  [[nodiscard]] KivoString getRevisionNumber() const { return summaryText(9); }
  // The stored number plus 1; a missing or non-decimal number counts as 0.
  void incrementRevisionNumber();
  void startEditing();
  void stopEditing();
  // "<minutes> min", counting the editing under way.
  [[nodiscard]] KivoString getTotalEditingTime() const;
  [[nodiscard]] KivoString getLastPrinted() const { return summaryDate(11); }
  void setLastPrinted() { setSummaryTimeNow(11); }
  [[nodiscard]] KivoString getCreated() const { return summaryDate(12); }
  void setCreated() { setSummaryTimeNow(12); }
  [[nodiscard]] KivoString getLastSaved() const { return summaryDate(13); }
  void setLastSaved() { setSummaryTimeNow(13); }
  [[nodiscard]] KivoString getPageCount() const { return summaryNumber(14); }
  void setPageCount(std::uint32_t count) { setSummaryNumber(14, count); }
  [[nodiscard]] KivoString getWordCount() const { return summaryNumber(15); }
  void setWordCount(std::uint32_t count) { setSummaryNumber(15, count); }
  [[nodiscard]] KivoString getCharacterCount() const { return summaryNumber(16); }
  void setCharacterCount(std::uint32_t count) { setSummaryNumber(16, count); }
  [[nodiscard]] KivoString getApplicationName() const { return summaryText(18); }
  void setApplicationName(const KivoString &text) { setSummaryText(18, text); }
  [[nodiscard]] KivoString getSecurity() const { return summaryNumber(19); }
  void setSecurity(std::uint32_t value) { setSummaryNumber(19, value); }

  // The current time as a file time (100-nanosecond units since 1601).
  [[nodiscard]] static std::uint64_t fileTimeNow();

private:
  [[nodiscard]] KivoString summaryText(std::uint32_t id) const;
  void setSummaryText(std::uint32_t id, const KivoString &text);
  [[nodiscard]] KivoString summaryNumber(std::uint32_t id) const;
  void setSummaryNumber(std::uint32_t id, std::uint32_t value);
  [[nodiscard]] KivoString summaryDate(std::uint32_t id) const;
  void setSummaryTimeNow(std::uint32_t id);
  [[nodiscard]] bool summaryFileTime(std::uint32_t id, std::uint64_t &time) const;
  KivoPropertySection &summary();

  std::uint16_t byteOrder_ = 0xFFFE;
  std::uint16_t format_ = 0;
  std::uint32_t osVersion_ = 0;
  KivoFormatId classId_{};
  std::list<std::unique_ptr<KivoPropertySection>> sections_;
  KivoPropertySection *summary_ = nullptr;
  std::uint64_t editStart_ = 0;
};
