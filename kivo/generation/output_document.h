// KivoOutputDocument: a separate Word document that receives lines of text while the system
// works (the message log, the change logs, the link report). The Word document is created on the
// first line, so a run with nothing to say leaves no empty window behind.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/generation/hypertext.h"

#include <memory>

class KivoOutputDocument {
public:
  KivoOutputDocument() = default;
  explicit KivoOutputDocument(const KivoString &title) : title_(title) {}
  // Copies the title and the opened flag, never the writer.
  KivoOutputDocument(const KivoOutputDocument &other);
  KivoOutputDocument &operator=(const KivoOutputDocument &other);
  virtual ~KivoOutputDocument();

  // Creates the Word document and writes the title line and an empty line after it.
  void open(KivoStatus &status);
  // Each opens the document first when it is not open yet. When the user has closed the
  // document's window, the document is created anew (with its title) and the line written there.
  void writeText(KivoStatus &status, const KivoString &text, int switchBack);
  void writeLink(KivoStatus &status, const KivoString &text, const KivoHypertextCommand &command);
  void endLine(KivoStatus &status, int switchBack);
  // Does not create the Word document.
  void addNumber(KivoStatus &status, float number);
  [[nodiscard]] bool isEmpty() const { return opened_ == 0; }
  // Each fails with status 63 before anything was written.
  void show(KivoStatus &status);
  void applyOption(KivoStatus &status, int option);
  void complete(KivoStatus &status);

  [[nodiscard]] KivoString getTitle() const { return title_; }

private:
  KivoHypertext &writer();
  bool ensureOpen(KivoStatus &status);
  // Runs one write; a write refused because the window is gone is run again in a new document.
  template <class Write> void writeWithRecovery(KivoStatus &status, Write write);
  bool requireOpened(KivoStatus &status);

  KivoString title_;
  int opened_ = 0;
  std::unique_ptr<KivoHypertext> writer_;
};
