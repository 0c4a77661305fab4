// KivoAbstractWordDocument: what a document body is to the generated-document handle: its file
// name, open options and flags, and the document operations the handle forwards.
#pragma once

#include "kivo/word/elements/word_object.h"

class KivWordGenericKivoElement;

class KivoAbstractWordDocument : public KivoWordObject {
public:
  KivoAbstractWordDocument() = default;
  KivoAbstractWordDocument(const KivoAbstractWordDocument &other);
  KivoAbstractWordDocument &operator=(const KivoAbstractWordDocument &other);
  ~KivoAbstractWordDocument() override;

  // Two bodies stand for one document when their full file names are equal.
  bool operator==(const KivoAbstractWordDocument &other) const {
    return fullFileName_ == other.fullFileName_;
  }
  bool operator!=(const KivoAbstractWordDocument &other) const { return !(*this == other); }

  virtual void activate(KivoStatus &status) = 0;
  // A new body over the whole main text, owned by the caller; null when none was made.
  virtual KivWordGenericKivoElement *getHighestLevelElement(KivoStatus &status) = 0;
  virtual void open(KivoStatus &status, int *opened, const KivoString &name, int option1,
                    int option2, int option3, int option4, int option5, int option6) = 0;
  virtual void save(KivoStatus &status) = 0;
  virtual void rename(KivoStatus &status, const KivoString &newName, int unused) = 0;
  virtual void openFile(KivoStatus &status, const KivoString &sourceFile, const KivoString &name,
                        int option1, int option2, int option3, int option4, int option5,
                        int option6) = 0;
  virtual void close(KivoStatus &status) = 0;
  virtual void closeWithoutSaving(KivoStatus &status) = 0;
  virtual void lockDocument(KivoStatus &status) = 0;
  virtual void trackRevisions(KivoStatus &status) = 0;
  virtual void setStateWord(int word) = 0;
  virtual void unlockDocument(KivoStatus &status) = 0;
  [[nodiscard]] virtual int hasUnsavedChanges() = 0;

  [[nodiscard]] const KivoString &getFullFileName() const { return fullFileName_; }
  [[nodiscard]] int isTrackingRevisions() const { return revisionTracking_; }
  [[nodiscard]] int getDocumentFlag() const { return documentFlag_; }
  [[nodiscard]] int hasReadName() const { return nameRead_; }
  [[nodiscard]] int getStateWord() const { return stateWord_; }
  [[nodiscard]] int isReadOnly() const { return readOnly_; }
  [[nodiscard]] int isLocked() const { return locked_; }
  [[nodiscard]] int getRefreshFlag() const { return refresh_; }
  [[nodiscard]] int getOptionWord1() const { return optionWord1_; }
  [[nodiscard]] int getOptionWord2() const { return optionWord2_; }

protected:
  KivoString fullFileName_;
  int revisionTracking_ = 0;
  int documentFlag_ = 0;
  int nameRead_ = 0;
  int stateWord_ = 0;
  int readOnly_ = 0;
  int locked_ = 0;
  int refresh_ = 1;
  int optionWord1_ = 1;
  int optionWord2_ = 0;
};
