// KivoWordObjectElement: the abstract Word object that covers a range of the document (the
// graphic object of an element body is one), with its format record.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/platform/graphic.h"
#include "kivo/word/elements/word_object.h"
#include "kivo/word/services/kivo_word_range.h"

#include <array>

// The head of an object element's format record; its equality was never defined, so two heads
// never compare equal.
class KivoWordObjectFormatHead {
public:
  virtual ~KivoWordObjectFormatHead() = default;
  static KivoClassId classTypeId();

  bool operator==(const KivoWordObjectFormatHead &other) const;
  bool operator!=(const KivoWordObjectFormatHead &other) const;

  int value = 0;
};

// The picture-format part of an object element's format record.
class KivoWordObjectPictureFormat {
public:
  virtual ~KivoWordObjectPictureFormat() = default;
  static KivoClassId classTypeId();

  bool operator==(const KivoWordObjectPictureFormat &other) const;
  bool operator!=(const KivoWordObjectPictureFormat &other) const { return !(*this == other); }

  KivoGraphicSize size;
  std::array<float, 6> values{};
};

// Nothing changes these defaults; each object element keeps its own.
class KivoWordObjectFormatRecord {
public:
  static KivoClassId classTypeId();

  bool operator==(const KivoWordObjectFormatRecord &other) const;
  bool operator!=(const KivoWordObjectFormatRecord &other) const { return !(*this == other); }

  KivoWordObjectFormatHead head;
  KivoWordObjectPictureFormat pictureFormat;
};

class KivoWordObjectElement : public KivoWordObject {
public:
  KivoWordObjectElement() = default;
  explicit KivoWordObjectElement(const KivoWordRange &range) : range(range) {}
  // Copies the Word object and the range; the format record stays this element's own.
  KivoWordObjectElement(const KivoWordObjectElement &other);
  KivoWordObjectElement &operator=(const KivoWordObjectElement &other);
  ~KivoWordObjectElement() override = default;

  static KivoClassId classTypeId();

  bool operator==(const KivoWordObjectElement &other) const { return range == other.range; }
  bool operator!=(const KivoWordObjectElement &other) const { return !(*this == other); }

  void setRange(const KivoWordRange &value) { range = value; }
  [[nodiscard]] const KivoWordRange &getRange() const { return range; }
  [[nodiscard]] const KivoWordObjectFormatRecord &getFormatRecord() const { return formatRecord; }

  // A walk over the element's parts, which no object element has yet: whether it is done, and
  // its first and last steps.
  virtual int isDone() = 0;
  virtual void first(KivoStatus &status) = 0;
  virtual void last(KivoStatus &status) = 0;
  // Never used: only reports the call.
  int next();

protected:
  KivoWordRange range;

private:
  KivoWordObjectFormatRecord formatRecord;
};
