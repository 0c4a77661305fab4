#include "kivo/wizards/summary_info_doc.h"

#include "kivo/word/automation/automation_support.h"
#include "kivo/word/automation/document_list.h"

using namespace kivo_automation;

namespace {

// The document of Word's collection at the 1-based index.
ComPtr<Document> openDocumentAt(int index) {
  Variant position = longVariant(index);
  return wordGet(wordGet(application(), &Application::get_Documents), &Documents::Item,
                 position.get());
}

// Word's properties of the document that is open under the path, or false.
bool readOpenDocument(const KivoString &path, KivoSummaryInfo &info) {
  int index = 0;
  if (!guarded([&] { return findOpenDocument(path, index) != 0; }, false))
    return false;
  info = readDocumentProperties(index);
  return true;
}

// Opens the file in Word for reading, takes its properties and closes it again; the document
// that was active before is active again afterwards.
bool readThroughWord(const KivoString &path, KivoSummaryInfo &info) {
  return guarded(
      [&] {
        const KivoString previous =
            guarded([] { return fromWord(wordGet(activeDocument(), &Document::get_FullName)); },
                    KivoString());
        openDocument(path, 1);
        int index = 0;
        if (findOpenDocument(path, index) == 0)
          return false;
        const KivoSummaryInfo read = readDocumentProperties(index);
        Variant doNotSave(false);
        Variant missing = Variant::missing();
        wordCall(openDocumentAt(index), &Document::Close, doNotSave.get(), missing.get(),
                 missing.get());
        if (!previous.isEmpty() && findOpenDocument(previous, index) != 0)
          wordCall(openDocumentAt(index), &Document::Activate);
        info = read;
        return true;
      },
      false);
}

} // namespace

bool CSummaryInfoDoc::readSummary(const KivoString &path, KivoSummaryInfo &info) {
  if (readOpenDocument(path, info))
    return true;
  deleteContents();
  propertySet_ = std::make_unique<KivoPropertySet>();
  const host::win32::HRESULT test = host::win32::StgIsStorageFile(path.str());
  if (test == host::com::S_OK)
    return readCompoundFile(path, info);
  deleteContents();
  return test == host::com::S_FALSE && readThroughWord(path, info);
}

bool CSummaryInfoDoc::readCompoundFile(const KivoString &path, KivoSummaryInfo &info) {
  // A template is only read: it is never opened for writing, so nobody is locked out of it.
  if (host::com::FAILED(host::win32::StgOpenStorage(path.str(),
                                                    host::win32::STGM_READ |
                                                        host::win32::STGM_TRANSACTED |
                                                        host::win32::STGM_SHARE_DENY_WRITE,
                                                    storage_))) {
    deleteContents();
    return false;
  }
  std::shared_ptr<host::win32::StorageStream> stream;
  if (host::com::FAILED(storage_->OpenStream(
          kSummaryStreamName, host::win32::STGM_READ | host::win32::STGM_SHARE_EXCLUSIVE,
          stream))) {
    deleteContents();
    return false;
  }
  // An empty stream keeps the empty values of a new set; what a damaged one gives is not
  // examined, as its properties come out empty.
  if (stream->size() > 0)
    (void)propertySet_->loadFromStorage(*storage_);
  info.applicationName = propertySet_->getApplicationName();
  info.title = propertySet_->getTitle();
  info.subject = propertySet_->getSubject();
  info.author = propertySet_->getAuthor();
  info.keywords = propertySet_->getKeywords();
  info.comments = propertySet_->getComments();
  info.templateName = propertySet_->getTemplate();
  return true;
}

void CSummaryInfoDoc::deleteContents() {
  propertySet_.reset();
  storage_.reset();
}
