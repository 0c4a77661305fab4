// KivoWordFile: an object of the Word domain's class "WordFile", one Word document file. Its
// name attributes come from a file-system object for the same path; "FormattedText" puts the
// document's whole formatted content on the clipboard for generation to paste.
#pragma once

#include "kivo/domain/filesys/filesys_object.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_value.h"

#include <memory>

class KivoGenDoc;
class KivoStructuredElementObject;

// The value "FormattedText" answers: the content itself is on the clipboard.
inline constexpr const char *kUsingClipboard = "<using clipboard>";

class KivoWordFile : public virtual KivoAbstractObject {
public:
  // Builds the file object for the name; when the path cannot be evaluated, for the name with
  // ".doc" appended. classKnown false checks the path at once.
  KivoWordFile(KivoStatus &status, const KivoString &fileName, bool classKnown);
  KivoWordFile(const KivoWordFile &other);
  KivoWordFile &operator=(const KivoWordFile &) = delete;
  ~KivoWordFile() override;

  KivoClass getClass(KivoStatus &status) override;
  KivoAbstractObject *clone() const override;
  KivoAbstractObject *asObjectOf(const KivoClass &objectClass) override;
  // Opens the document in Word and makes it the active one.
  void display(KivoStatus &status) override;
  QX_TUnboundedSequence<KivoAttributeValue> &
  getConstructorArguments(KivoStatus &status,
                          QX_TUnboundedSequence<KivoAttributeValue> &result) override;
  // Rewrites the first argument: the current document's own name is "*".
  void adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                           int relative) override;

  // The element spanning the whole document, built on first use (which opens the document for
  // the domain and fills the handle); an empty element when the document cannot be opened.
  const KivoStructuredElementObject &getRootElement(KivoStatus &status, KivoGenDoc &document);

  KivoFileSysObject &fileObject() const { return *file_; }

  // The class "WordFile"; the undefined class while the Word domain is not registered.
  static KivoClass wordFileClass();

private:
  std::unique_ptr<KivoFileSysObject> file_;
  std::unique_ptr<KivoStructuredElementObject> root_;
};

// The class's constructor function: the "Filename" argument, " " for the current document,
// otherwise resolved against the current document's folder.
KivoObject constructWordFile(KivoStatus &status,
                             const QX_TUnboundedSequence<KivoAttributeValue> &arguments);

KivoObject wordFileParentDirectory(KivoStatus &status, KivoAbstractObject *object);
KivoValue wordFileSimpleName(KivoStatus &status, KivoAbstractObject *object);
KivoValue wordFileFullName(KivoStatus &status, KivoAbstractObject *object);
KivoValue wordFileNamePrefix(KivoStatus &status, KivoAbstractObject *object);
KivoValue wordFileExtension(KivoStatus &status, KivoAbstractObject *object);
// Copies the object's own document, opened for the call when it was not open, and closes it
// again only then; a document that cannot be opened gives its status and no value.
KivoValue wordFileFormattedText(KivoStatus &status, KivoAbstractObject *object);
