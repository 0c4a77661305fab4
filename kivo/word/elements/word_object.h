// KivoWordObject: the common root of the bodies behind the document and element handles. It ties
// a body to a registered document by id, keeps six attribute words, and copies a body's region.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"

#include <array>

// The six attribute words of a body, in order; a document body keeps its open options in them.
struct KivoAttributeWords {
  std::array<int, 6> words{};

  bool operator==(const KivoAttributeWords &other) const = default;
};

class KivoWordObject {
public:
  KivoWordObject() = default;
  KivoWordObject(const KivoWordObject &other) = default;
  KivoWordObject &operator=(const KivoWordObject &other) = default;
  virtual ~KivoWordObject();

  // Copies the root fields; from itself or from no body, nothing changes.
  void assign(const KivoWordObject *other);

  [[nodiscard]] virtual KivoClassId classId() const = 0;
  virtual KivoString doWriteImage(KivoStatus &status) = 0;
  virtual KivoString doImage(KivoStatus &status) = 0;
  virtual KivoString doParaNumber(KivoStatus &status) = 0;
  virtual KivoString doHeading(KivoStatus &status) = 0;
  virtual void select(KivoStatus &status, int flag) = 0;
  virtual void deleteElement(KivoStatus &status) = 0;
  virtual void init(KivoStatus &status, int documentId, int attribute1, int attribute2,
                    int attribute3, int attribute4, int attribute5, int attribute6);
  virtual void reset() = 0;
  [[nodiscard]] virtual int getAttribute1() const;
  [[nodiscard]] virtual int getAttribute2() const;
  [[nodiscard]] virtual int getAttribute3() const;
  [[nodiscard]] virtual int getAttribute4() const;
  [[nodiscard]] virtual int getAttribute5() const;
  [[nodiscard]] virtual int getAttribute6() const;
  virtual void setAttribute1(int value);
  virtual void setAttribute2(int value);
  virtual void setAttribute3(int value);
  virtual void setAttribute4(int value);
  virtual void setAttribute5(int value);
  virtual void setAttribute6(int value);
  virtual void dumpImage() = 0;

  // True when the body belongs to no document.
  [[nodiscard]] bool isNull() const { return documentId_ == 0; }
  [[nodiscard]] int getDocumentId() const { return documentId_; }
  [[nodiscard]] KivoAttributeWords getAttributeWords() const { return attributes_; }

  // Puts the body's region on the clipboard: 1 when it was copied (and, with keepSelection, the
  // user's selection put back), else 0 with the status telling why.
  int copyRegion(KivoStatus &status, int keepSelection);

protected:
  void setDocumentId(int documentId) { documentId_ = documentId; }

private:
  int documentId_ = 0;
  KivoAttributeWords attributes_;
};
