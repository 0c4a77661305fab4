// KivoGenDoc: the handle through which the rest of the system holds one open Word document, the
// template being edited or the report being written. It owns one Word document body, which does
// the work against Word, and reports on an empty handle instead of touching Word.
#pragma once

#include "kivo/foundation/class_id.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/kivo_string.h"
#include "kivo/word/elements/word_document.h"

#include <memory>

class KivoElement;

class KivoGenDoc {
public:
  KivoGenDoc();
  // Holds a copy of the body when it is a Word document body; otherwise stays empty.
  KivoGenDoc(KivoStatus &status, const KivoWordObject &body);
  KivoGenDoc(const KivoGenDoc &other);
  KivoGenDoc &operator=(const KivoGenDoc &other);
  virtual ~KivoGenDoc();

  // Equal when both are empty, or when both are the very same handle: two handles of one
  // document are not equal.
  bool operator==(const KivoGenDoc &other) const;
  bool operator!=(const KivoGenDoc &other) const { return !(*this == other); }

  [[nodiscard]] static KivoClassId classId();

  // Finds the document already open under the name or opens its file, and registers it. opened
  // becomes 1 when this call opened the file. The six options are kept as the attribute words;
  // the first opens read-only, the second locks the document.
  void open(KivoStatus &status, int *opened, const KivoString &name, int option1, int option2,
            int option3, int option4, int option5, int option6);
  void save(KivoStatus &status);
  void rename(KivoStatus &status, const KivoString &newName, int unused);
  // Saves the document first when it has unsaved changes.
  void close(KivoStatus &status);
  void closeWithoutSaving(KivoStatus &status);
  // Locking brackets the system's own edits of the document against the user's.
  void lockDocument(KivoStatus &status);
  void unlockDocument(KivoStatus &status);
  void trackRevisions(KivoStatus &status);
  // The element spanning the whole document, from which the element tree is walked.
  [[nodiscard]] KivoElement getHighestLevelElement(KivoStatus &status);
  [[nodiscard]] KivoString getDocumentFilename(KivoStatus &status) const;

  [[nodiscard]] int getDocumentId() const;
  [[nodiscard]] int isReadOnly() const;
  [[nodiscard]] int getDocumentFlag() const;
  [[nodiscard]] int getNameFlag() const;
  [[nodiscard]] int getRefreshFlag() const;
  [[nodiscard]] int getAttribute1() const;
  [[nodiscard]] int getAttribute2() const;
  [[nodiscard]] int getAttribute3() const;
  [[nodiscard]] int getAttribute4() const;
  [[nodiscard]] int getAttribute5() const;
  [[nodiscard]] int getAttribute6() const;
  void setAttribute1(int value);
  void setAttribute2(int value);
  void setAttribute3(int value);
  void setAttribute4(int value);
  void setAttribute5(int value);
  void setAttribute6(int value);
  void setStateWord(int word);
  [[nodiscard]] bool isWordDocument() const;
  [[nodiscard]] KivoClassId getBodyClassId() const;
  // A copy of the body; status 59 when the handle holds no Word document.
  [[nodiscard]] KivoWordDocument getWordDocument(KivoStatus &status) const;

  // Refused: neither changes the document.
  void createPrintableBook(KivoStatus &status);
  void dumpImage();

private:
  // The body's operation, or status 13 without a body.
  void forward(KivoStatus &status, void (KivoWordDocument::*operation)(KivoStatus &));
  // One of the body's attribute words, 0 without a body.
  [[nodiscard]] int word(int (KivoWordObject::*getter)() const) const;
  void setWord(void (KivoWordObject::*setter)(int), int value);
  // The body, or null with status 13.
  [[nodiscard]] KivoWordDocument *documentFor(KivoStatus &status) const;
  void resetBody();

  std::unique_ptr<KivoWordDocument> body_;
};
