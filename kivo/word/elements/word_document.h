// KivoWordDocument: one Word document as the system knows it, the body behind the
// generated-document handle. The document map keeps a copy per registered document; every change
// of a body's state is stored back there.
#pragma once

#include "kivo/word/elements/abstract_word_document.h"

class KivoWordDocument : public KivoAbstractWordDocument {
public:
  KivoWordDocument() = default;
  // A copy of the body registered for the active Word document.
  explicit KivoWordDocument(KivoStatus &status);
  // The body of a registered document id, its name read from Word.
  KivoWordDocument(KivoStatus &status, int documentId);
  // A copy of another body of the document layer, which must be a document body.
  KivoWordDocument(KivoStatus &status, const KivoWordObject *other);
  KivoWordDocument(const KivoWordDocument &other) = default;
  KivoWordDocument &operator=(const KivoWordDocument &other) = default;
  ~KivoWordDocument() override;

  // The class id every Word document body answers.
  [[nodiscard]] static KivoClassId documentClassId();

  KivoClassId classId() const override { return documentClassId(); }
  KivoString doWriteImage(KivoStatus &status) override;
  KivoString doImage(KivoStatus &status) override;
  KivoString doParaNumber(KivoStatus &status) override;
  KivoString doHeading(KivoStatus &status) override;
  void select(KivoStatus &status, int flag) override;
  void deleteElement(KivoStatus &status) override;
  void reset() override;
  void dumpImage() override;

  void activate(KivoStatus &status) override;
  KivWordGenericKivoElement *getHighestLevelElement(KivoStatus &status) override;
  void open(KivoStatus &status, int *opened, const KivoString &name, int option1, int option2,
            int option3, int option4, int option5, int option6) override;
  void save(KivoStatus &status) override;
  void rename(KivoStatus &status, const KivoString &newName, int unused) override;
  void openFile(KivoStatus &status, const KivoString &sourceFile, const KivoString &name,
                int option1, int option2, int option3, int option4, int option5,
                int option6) override;
  void close(KivoStatus &status) override;
  void closeWithoutSaving(KivoStatus &status) override;
  void lockDocument(KivoStatus &status) override;
  void trackRevisions(KivoStatus &status) override;
  void setStateWord(int word) override { stateWord_ = word; }
  void unlockDocument(KivoStatus &status) override;
  int hasUnsavedChanges() override;

  // Reads the file name and read-only state of the body's document from Word.
  void refreshName(KivoStatus &status);

private:
  // The name and read-only state of the Word document with that full name, or of the active
  // document when the name is empty.
  void readNameFromWord(KivoStatus &status, const KivoString &wordName);
  // Status 3 naming the document, with the reason's message appended.
  [[nodiscard]] KivoStatus cannotSave(KivoMessageId reason) const;
  // The lock, unlock and revision checks: a document, and not read-only.
  [[nodiscard]] bool checkEditable(KivoStatus &status) const;
  // Activates the document and unlocks it; false, with status 5, when there is none to close.
  bool prepareClose(KivoStatus &status);
  // Closes the active document without saving and removes its entry from the document map.
  void closeInWord(KivoStatus &status);
};
