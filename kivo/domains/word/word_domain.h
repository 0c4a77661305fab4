// KivoWordDomain: the built-in domain "Word", whose classes "WordFile" and "StructuredElement"
// let templates read Word documents as data. It keeps the list of documents its objects opened,
// and closes exactly those when it is cleaned.
#pragma once

#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/standard_domain.h"
#include "kivo/word/elements/gen_doc.h"

class KivoWordDomain : public KivoStandardDomain {
public:
  // Registers the domain; the registry owns it from then on.
  explicit KivoWordDomain(KivoStatus &status);
  ~KivoWordDomain() override;

  void loadSchema() override;
  // Closes the documents the domain opened, in the order it opened them.
  void cleanDomain() override;

  // The registered domain named "Word"; the undefined domain with status 63 while there is
  // none. Looked up on every call, so a domain deleted and registered again is found as it is.
  static KivoDomain getWordDomain(KivoStatus &status);
  // A class of the registered domain; the undefined class while there is none.
  static KivoClass getWordClass(const char *name);
  // An object of its own class serves as one of the asked class when each is a kind of the other.
  static bool servesAs(const KivoClass &own, const KivoClass &asked);
};

// Start-up: constructs and registers the one Word domain. Does nothing when a domain named
// "Word" is registered; a failed construction is logged and shown (message 40166).
void registerWordDomain(KivoStatus &status);

// Opens the document for the domain's objects, or finds it open. The handle is recorded for the
// next clean only when this call made Word open the file: a document the user or the system
// already had open is never the domain's to close. opened (when given) tells which it was.
void openWordDocument(KivoStatus &status, const KivoString &fullName, KivoGenDoc &document,
                      bool *opened = nullptr);
// Closes the handle's document and forgets it, when the domain opened it; reports nothing.
void closeWordDocument(KivoGenDoc &document);
// How many documents the domain holds open for its objects.
[[nodiscard]] int openedWordDocumentCount();
