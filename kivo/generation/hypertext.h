// KivoHypertext: the writer behind an output document, which puts lines of text into some
// document. KivoWordHypertext writes them into a Word document of its own, found again by its
// window's caption, and switches Word back to the document the user was working in.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_queue.h"
#include "kivo/generation/hypertext_command.h"

class KivoHypertext {
public:
  virtual ~KivoHypertext();
  virtual void create(KivoStatus &status) = 0;
  virtual void prepare(KivoStatus &status) = 0;
  virtual void complete(KivoStatus &status) = 0;
  virtual void addNumber(KivoStatus &status, float number) = 0;
  virtual void writeLink(KivoStatus &status, const KivoString &text,
                         const KivoHypertextCommand &command) = 0;
  virtual void writeText(KivoStatus &status, const KivoString &text, int switchBack) = 0;
  virtual void endLine(KivoStatus &status, int switchBack) = 0;
  virtual void show(KivoStatus &status) = 0;
  virtual void applyOption(KivoStatus &status, int option) = 0;
};

class KivoWordHypertext : public KivoHypertext {
public:
  KivoWordHypertext() = default;
  KivoWordHypertext(const KivoWordHypertext &) = default;
  KivoWordHypertext &operator=(const KivoWordHypertext &) = default;
  ~KivoWordHypertext() override;

  // Adds a new blank document and leaves the formerly active window active.
  void create(KivoStatus &status) override;
  void prepare(KivoStatus &status) override;
  void complete(KivoStatus &status) override;
  // Kept only: Word has no use for them.
  void addNumber(KivoStatus &status, float number) override;
  // Writes the text only, and always switches back.
  void writeLink(KivoStatus &status, const KivoString &text,
                 const KivoHypertextCommand &command) override;
  // Writes the cleaned text as a paragraph of its own. When the document's window is gone (the
  // user closed it) nothing is written and the status is 13: the text never goes into another
  // document.
  void writeText(KivoStatus &status, const KivoString &text, int switchBack) override;
  void endLine(KivoStatus &status, int switchBack) override;
  void show(KivoStatus &status) override;
  void applyOption(KivoStatus &status, int option) override;

  [[nodiscard]] KivoString getDocumentName() const { return documentName_; }

private:
  // Creates the document when there is none yet and makes its window the active one.
  bool switchToDocument(KivoStatus &status);
  void switchBack(int flag);

  KivoString documentName_;
  QX_TUnboundedQueue<float> numbers_;
  KivoString savedName_;
};

// The one factory of writers that output documents use.
[[nodiscard]] KivoHypertext *makeHypertextWriter();
