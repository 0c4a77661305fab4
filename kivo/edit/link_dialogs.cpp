/*
 * Two modal dialogs pass their work to the controllers that own them: a dialog reads and fills its
 * controls, and its controller reaches the document and decides what happens. For editing, fill
 * resolves the element at the selection and lists the candidates in sequence order; onOK turns the
 * chosen index back into a candidate and writes the link. For adjusting, onOK runs a converter
 * over the current document and reports the outcome.
 */
#include "kivo/edit/link_dialogs.h"

#include "kivo/foundation/context_help.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/generation/link_converter.h"
#include "kivo/generation/link_resolver.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

using namespace host::ui;

KivoLinkEditDialog::KivoLinkEditDialog(KivoLinkEditController &controller, CWnd *parent)
    : KivoDialog(kTemplateId, parent), controller_(controller) {}

void KivoLinkEditDialog::clearList() { GetDlgItem(kCandidates)->SendMessage(LB_RESETCONTENT); }

void KivoLinkEditDialog::setLinkText(const KivoString &text) {
  SetDlgItemText(kLinkText, text.str());
}

// The entries must stay in the order they are added, because onOK uses the list index as the index
// into candidates_. A list box that sorts its entries would break that match.
void KivoLinkEditDialog::addEntry(const KivoString &text) {
  GetDlgItem(kCandidates)
      ->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int KivoLinkEditDialog::selectedIndex() const {
  const LRESULT index = GetDlgItem(kCandidates)->SendMessage(LB_GETCURSEL);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

bool KivoLinkEditDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  controller_.onInit();
  return true;
}

void KivoLinkEditDialog::OnOK() {
  // The flag is cleared on each attempt and set again by the controller through accept. Without
  // that call the dialog stays open, so the user can choose another entry after a message.
  accepted_ = false;
  controller_.onOK();
  if (accepted_)
    CDialog::OnOK();
}

void KivoLinkEditDialog::OnCancel() {
  controller_.onCancel();
  CDialog::OnCancel();
}

int KivoLinkEditDialog::onHelp() {
  controller_.onHelp();
  return KivoDialog::onHelp();
}

const MessageMap *KivoLinkEditDialog::GetMessageMap() const {
  // A double click on an entry takes the same way as the OK button, so the same checks can refuse
  // it.
  static const MessageMap map =
      MessageMap(KivoDialog::GetMessageMap())
          .control(LBN_DBLCLK, static_cast<UINT>(kCandidates), &KivoLinkEditDialog::OnOK);
  return &map;
}

// The controller is still under construction when it hands itself over, so the dialog's
// constructor may keep the reference but must not call through it.
KivoLinkEditController::KivoLinkEditController()
    : dialog_(std::make_unique<KivoLinkEditDialog>(*this, nullptr)) {}

// Defined here rather than in the header, where KivoLinkResolver is just declared: the unique_ptr
// needs the complete type to delete it.
KivoLinkEditController::~KivoLinkEditController() = default;

int KivoLinkEditController::run() { return dialog_->DoModal(); }

bool KivoLinkEditController::fill(KivoStatus &status) {
  // The resolver was given the address of document_, so the old one goes before the document under
  // it is replaced.
  resolver_.reset();
  document_ = currentGenDoc(status);
  if (!status.isOk())
    return false;
  resolver_ = std::make_unique<KivoLinkResolver>(&document_);
  int report = 0;
  element_ = elementAtSelection(status, 1, 1, &report);
  if (!status.isOk())
    return false;
  KivoString linkText;
  // Starting from an empty sequence keeps the indexes in step with the list, which onInit has just
  // cleared.
  candidates_ = QX_TUnboundedSequence<KivoObject>();
  status = resolver_->resolve(element_, candidates_, linkText);
  if (!status.isOk())
    return false;
  dialog_->setLinkText(linkText);
  // Each candidate gets its entry or the whole fill fails. Skipping one would shift the entries
  // after it against their candidates.
  for (std::uint32_t i = 0; i < candidates_.Length(); ++i) {
    const KivoString shown = candidates_[i].getDisplayText(status);
    if (!status.isOk())
      return false;
    dialog_->addEntry(shown);
  }
  return true;
}

// Each step needs the one before: the first that fails is shown and the dialog closes.
void KivoLinkEditController::onInit() {
  dialog_->clearList();
  dialog_->setTitleId(kMsgEditLinkTitle);
  KivoStatus status;
  if (!fill(status)) {
    status.display();
    // Closing with IDCANCEL makes run answer as if the user had cancelled.
    dialog_->endDialog(IDCANCEL);
  }
}

// The entry the user chose is the object written, by its place in the list: two objects may
// show the same text.
void KivoLinkEditController::onOK() {
  const int index = dialog_->selectedIndex();
  if (index < 0) {
    errorMessage(kMsgLinkNoEntry);
    return;
  }
  // The index is checked against the sequence before it is used: with three candidates, 0 to 2
  // pass and 3 is refused with the entry's text in the message.
  if (static_cast<std::uint32_t>(index) >= candidates_.Length()) {
    errorMessage(kMsgLinkNoCandidate, dialog_->selectedText());
    return;
  }
  // resolver_ is set here, because onInit closes the dialog when fill fails.
  const KivoStatus status =
      resolver_->setLink(element_, candidates_[static_cast<std::uint32_t>(index)]);
  if (!status.isOk()) {
    status.display();
    return;
  }
  dialog_->accept();
}

void KivoLinkEditController::onHelp() { showEditLinkHelp(); }

KivoString KivoLinkEditDialog::selectedText() const {
  const int index = selectedIndex();
  if (index < 0)
    return KivoString();
  CWnd *list = GetDlgItem(kCandidates);
  const auto length = list->SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  // LB_GETTEXTLEN does not count the terminating zero that LB_GETTEXT writes. For a text of 5
  // characters the buffer holds 6 and is cut back to 5 afterwards.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  list->SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return KivoString(text);
}

KivoLinkAdjustDialog::KivoLinkAdjustDialog(KivoLinkAdjustController &controller, CWnd *parent)
    : KivoDialog(kTemplateId, parent), controller_(controller) {}

KivoString KivoLinkAdjustDialog::firstNames() const {
  return KivoString(GetDlgItemText(kFirstNames));
}

KivoString KivoLinkAdjustDialog::secondNames() const {
  return KivoString(GetDlgItemText(kSecondNames));
}

bool KivoLinkAdjustDialog::renames() const { return IsDlgButtonChecked(kRename) == BST_CHECKED; }

bool KivoLinkAdjustDialog::wantsLinkReport() const {
  return IsDlgButtonChecked(kLinkReport) == BST_CHECKED;
}

bool KivoLinkAdjustDialog::OnInitDialog() {
  KivoDialog::OnInitDialog();
  SetDlgItemText(kFirstNames, "");
  SetDlgItemText(kSecondNames, "");
  CheckDlgButton(kRename, BST_UNCHECKED);
  CheckDlgButton(kLinkReport, BST_UNCHECKED);
  controller_.onInit(*this);
  return true;
}

void KivoLinkAdjustDialog::OnOK() {
  // Unlike the link editor, this dialog closes whatever the outcome; the controller has shown any
  // failure by then.
  controller_.onOK(*this);
  CDialog::OnOK();
}

void KivoLinkAdjustDialog::OnCancel() {
  controller_.onCancel();
  CDialog::OnCancel();
}

int KivoLinkAdjustDialog::onHelp() {
  controller_.onHelp();
  return KivoDialog::onHelp();
}

KivoLinkAdjustController::KivoLinkAdjustController()
    : dialog_(std::make_unique<KivoLinkAdjustDialog>(*this, nullptr)) {
  progress_.setText(loadString(kMsgAdjustLinksProgress));
}

KivoLinkAdjustController::~KivoLinkAdjustController() = default;

int KivoLinkAdjustController::run() { return dialog_->DoModal(); }

void KivoLinkAdjustController::onInit(KivoLinkAdjustDialog &dialog) {
  dialog.setTitleId(kMsgAdjustLinksTitle);
}

void KivoLinkAdjustController::onOK(KivoLinkAdjustDialog &dialog) {
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  // This return comes before the progress window starts, so there is nothing to stop.
  if (!status.isOk()) {
    errorMessage(kMsgLinkAdjustNoDocument);
    dialog.markDone();
    return;
  }
  // Starting and stopping the progress window have statuses of their own, so trouble with the
  // window is not taken for a failure of the links and does not end the run.
  KivoStatus started;
  progress_.start(started);
  {
    // The inner block ends the converter's life before the progress window is stopped.
    KivoLinkConverter converter(document);
    // Both ways take the same two texts and the same report flag and answer through status; the
    // check box alone decides between renaming and converting.
    if (dialog.renames())
      converter.remap(&progress_, dialog.firstNames(), dialog.secondNames(),
                      dialog.wantsLinkReport() ? 1 : 0, status);
    else
      converter.convert(&progress_, dialog.firstNames(), dialog.secondNames(),
                        dialog.wantsLinkReport() ? 1 : 0, status);
    // The change log is offered before the outcome is looked at, so it can be read after a failed
    // run too.
    if (converter.hasChangeLog() && askYesNo(kMsgLogQuestion))
      (void)converter.showChangeLog();
    // A run that succeeded without a change log gets the closing message, after the link report if
    // one was wanted and made. A successful run with a change log ends with the question above.
    if (status.isOk() && !converter.hasChangeLog()) {
      if (dialog.wantsLinkReport() && converter.hasLinkReport())
        (void)converter.showLinkReport();
      infoMessage(kMsgLinksAdjusted);
    } else if (!status.isOk()) {
      // Also after the change log question: a failure is never passed over.
      KivoString message = loadString(kMsgLinkAdjustFailed, status.getMessage());
      message += loadString(kMsgStatusCodeSuffix, status.getCodeText()).str();
      errorMessage(message);
    }
  }
  KivoStatus stopped;
  progress_.stop(stopped);
  dialog.markDone();
}

void KivoLinkAdjustController::onHelp() { showAdjustLinksHelp(); }
