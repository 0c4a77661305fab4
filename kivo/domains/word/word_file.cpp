/*
 * Implements the objects behind the class "WordFile" and the functions the schema calls for their
 * construction, attributes and parent directory. Names are answered by a file-system object built
 * for the path, without opening the document. The root element and the formatted text need the
 * document itself: both open it through openWordDocument, activate it, and only then read from it.
 * The root element is cached in the object, while the formatted text is copied afresh on each
 * call.
 */
#include "kivo/domains/word/word_file.h"

#include "host/com/com_error.h"
#include "kivo/domain/current_document.h"
#include "kivo/domain/filesys/filesys_domain.h"
#include "kivo/domain/filesys/filesys_schema_functions.h"
#include "kivo/domain/filesys/filesys_status_codes.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domains/word/active_document_keeper.h"
#include "kivo/domains/word/file_arguments.h"
#include "kivo/domains/word/structured_element_object.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/foundation/platform/path_names.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/kivo_element.h"
#include "kivo/word/services/selection_helpers.h"

#include <iostream>

namespace {

// The status code display gives when Word raises a COM error.
constexpr int kWordFileNotShown = 62;

// The WordFile behind the object, or null when it is of another class.
KivoWordFile *asWordFile(KivoAbstractObject *object) {
  // The class is checked first, then the pointer is converted. KivoWordFile inherits
  // KivoAbstractObject virtually, and C++ allows no static_cast down from a virtual base, so the
  // dynamic_cast is required.
  KivoStatus ignored;
  if (!object->getClass(ignored).isKindOf(KivoWordFile::wordFileClass())) {
    return nullptr;
  }
  return dynamic_cast<KivoWordFile *>(object);
}

KivoValue emptyText() { return KivoValue(KivoString(), false); }

// Shared by the four name attributes: read picks the name from the file object. An object of
// another class gives an empty text, and the status is left alone.
template <class Read> KivoValue readName(KivoAbstractObject *object, Read read) {
  KivoWordFile *file = asWordFile(object);
  return file != nullptr ? KivoValue(read(file->fileObject()), false) : emptyText();
}

} // namespace

// file_ is set even when the path fails, so fileObject() can dereference it without a check;
// callers judge the result by status.
KivoWordFile::KivoWordFile(KivoStatus &status, const KivoString &fileName, bool classKnown)
    : file_(std::make_unique<KivoFileSysObject>(status, fileName, classKnown)) {
  if (status.isOk())
    return;
  // A name given without its extension may be found with ".doc"; when it is not, the name as
  // given is the one the person looks for, not the one tried after it.
  KivoString withExtension = fileName;
  // The ending is added whatever the name already ends in: "plan" is retried as "plan.doc",
  // "plan.txt" as "plan.txt.doc".
  withExtension += ".doc";
  KivoStatus retried;
  auto found = std::make_unique<KivoFileSysObject>(retried, withExtension, classKnown);
  // The file object and the status change together; otherwise both still describe the name as
  // given.
  if (retried.isOk()) {
    file_ = std::move(found);
    status = retried;
  }
}

// Copies deeply, so each object owns its file object and its root element. Declaring this
// constructor also means there is no implicit move: a temporary is copied too, and no object is
// left with a null file_.
KivoWordFile::KivoWordFile(const KivoWordFile &other)
    : KivoAbstractObject(other), file_(std::make_unique<KivoFileSysObject>(*other.file_)),
      root_(other.root_ ? std::make_unique<KivoStructuredElementObject>(*other.root_) : nullptr) {}

KivoWordFile::~KivoWordFile() = default;

KivoClass KivoWordFile::wordFileClass() { return KivoWordDomain::getWordClass("WordFile"); }

KivoClass KivoWordFile::getClass(KivoStatus &status) {
  status = okStatus();
  return wordFileClass();
}

KivoAbstractObject *KivoWordFile::clone() const { return new KivoWordFile(*this); }

KivoAbstractObject *KivoWordFile::asObjectOf(const KivoClass &objectClass) {
  // Hands out this object itself, not a copy, so the caller gains nothing to delete.
  return KivoWordDomain::servesAs(wordFileClass(), objectClass) ? this : nullptr;
}

void KivoWordFile::display(KivoStatus &status) {
  std::cout << "### KivoWordFile::display() called" << std::endl;
  // Word opens the file by its name through its object model: no command line is built, so
  // no character of the name can reach a shell.
  try {
    openDocumentFile(file_->getFullName(), 0);
    status = okStatus();
  } catch (const host::com::ComError &) {
    status = KivoStatus(kWordFileNotShown, kMsgWordFileNotShown, file_->getFullName());
  }
}

QX_TUnboundedSequence<KivoAttributeValue> &
KivoWordFile::getConstructorArguments(KivoStatus &status,
                                      QX_TUnboundedSequence<KivoAttributeValue> &result) {
  return file_->getConstructorArguments(status, result);
}

void KivoWordFile::adjustFileArguments(QX_TUnboundedSequence<KivoAttributeValue> &arguments,
                                       int relative) {
  if (arguments.IsEmpty()) {
    return;
  }
  arguments.Replace(0, adjustedFileArgument(arguments[0], relative));
}

// The returned reference points into this object and lives no longer than it. Once root_ is set
// the call returns at once, leaving status and document as the caller passed them.
const KivoStructuredElementObject &KivoWordFile::getRootElement(KivoStatus &status,
                                                                KivoGenDoc &document) {
  if (root_) {
    return *root_;
  }
  KivoActiveDocumentKeeper keeper;
  openWordDocument(status, file_->getFullName(), document);
  if (status.isOk()) {
    keeper.activate(status, document.getDocumentId());
  }
  if (status.isOk()) {
    KivoStatus whole;
    const KivoElement element = document.getHighestLevelElement(whole);
    if (whole.isOk()) {
      root_ = std::make_unique<KivoStructuredElementObject>(whole, element);
    }
  }
  // Makes the reference valid on every path. The empty element is cached like a real one, so later
  // calls on this object do not try to open the document again.
  if (!root_) {
    root_ = std::make_unique<KivoStructuredElementObject>();
  }
  return *root_;
}

KivoObject constructWordFile(KivoStatus &status,
                             const QX_TUnboundedSequence<KivoAttributeValue> &arguments) {
  const KivoString text =
      KivoAttributeValue::findAttributeValue(arguments, fileSysConstructorArguments()[0]).getText();
  // Exactly one space stands for the current document. Any other text is a path: "spec.doc" is
  // looked for in the current document's folder.
  const KivoString fileName =
      text == " " ? getCurrentDocumentName() : absolutePath(getCurrentDocumentFolder(), text);
  KivoObject made = makeObject(KivoWordFile(status, fileName, false));
  // The general status is replaced by one carrying both the text as typed and the path it was
  // resolved to.
  if (status.getCode() == kNonexistentCode)
    status = fileNotFoundStatus(kNonexistentCode, text, fileName);
  return made;
}

KivoObject wordFileParentDirectory(KivoStatus &status, KivoAbstractObject *object) {
  KivoWordFile *file = asWordFile(object);
  if (file == nullptr) {
    return KivoObject();
  }
  return makeObject(file->fileObject().getParentDirectory(status));
}

KivoValue wordFileSimpleName(KivoStatus &, KivoAbstractObject *object) {
  return readName(object, [](KivoFileSysObject &file) { return file.getSimpleName(); });
}

KivoValue wordFileFullName(KivoStatus &, KivoAbstractObject *object) {
  return readName(object, [](KivoFileSysObject &file) { return file.getFullName(); });
}

KivoValue wordFileNamePrefix(KivoStatus &, KivoAbstractObject *object) {
  return readName(object, [](KivoFileSysObject &file) { return file.getNamePrefix(); });
}

KivoValue wordFileExtension(KivoStatus &, KivoAbstractObject *object) {
  return readName(object, [](KivoFileSysObject &file) { return file.getExtension(); });
}

KivoValue wordFileFormattedText(KivoStatus &status, KivoAbstractObject *object) {
  KivoWordFile *file = asWordFile(object);
  if (file == nullptr) {
    return emptyText();
  }
  // Each call copies this object's own document, never whatever happens to be active, and
  // closes it again only when the call opened it: a document the user has open stays open.
  KivoActiveDocumentKeeper keeper;
  KivoGenDoc document;
  bool opened = false;
  openWordDocument(status, file->fileObject().getFullName(), document, &opened);
  if (status.isOk()) {
    keeper.activate(status, document.getDocumentId());
  }
  if (status.isOk()) {
    // Neither helper is told which document to use, so both run only after the activation above
    // succeeded.
    selectWholeStory();
    copySelectionToClipboard();
  }
  // Tested apart from the status: a document this call opened is closed even when activating it
  // failed, and the status of that failure still reaches the caller.
  if (opened) {
    closeWordDocument(document);
  }
  return status.isOk() ? KivoValue(KivoString(kUsingClipboard), false) : KivoValue();
}
