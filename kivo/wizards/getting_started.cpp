/*
 * Walks the user from a template to a generated report through modal pages whose dialog results
 * choose the next page. KivoGettingStarted::run loops over a page number; each show function
 * builds a fresh page, runs it and turns IDOK, IDCANCEL or another result into the next number.
 * The only data carried between pages is templatePath_: a bare file name after the list page, a
 * path once the copy page has saved. The document itself travels as the active document, opened by
 * the list page and used by the report step, so the pages depend on running in this order.
 */
#include "kivo/wizards/getting_started.h"

#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/settings_lookup.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/generation/generation_runs.h"
#include "kivo/wizards/template_folders.h"
#include "kivo/word/elements/confirm_overwrite.h"
#include "kivo/word/elements/document_map.h"
#include "kivo/word/elements/document_names.h"
#include "kivo/word/elements/gen_doc.h"
#include "kivo/word/elements/gen_doc_functions.h"

#include "host/ui/data_exchange.h"
#include "host/ui/pickers.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

using namespace host::ui;

namespace {

constexpr unsigned kPlainBox = 0;
// Besides being a path piece, this value marks the default target: the copy page compares
// folderPart_ with it to tell whether the user has picked another place. The trailing slash is
// needed because file names are appended directly.
constexpr char kTempFolder[] = "temp/";
constexpr char kNewTemplateName[] = "new_template.docx";
// Pairs of label and pattern separated by bars, with a double bar closing the list.
constexpr char kTemplateFilter[] = "Word Documents (*.docx)|*.docx|All Files (*.*)|*.*||";

bool holdsSeparator(const KivoString &path) {
  return path.str().find_first_of("/\\") != std::string::npos;
}

// Cuts at the last separator of either kind: "/data/temp/a.docx" gives "/data/temp", and a bare
// "a.docx" gives an empty string, which the caller takes as no folder to change to.
KivoString folderOf(const KivoString &path) {
  const std::size_t separator = path.str().find_last_of("/\\");
  return separator == std::string::npos ? KivoString()
                                        : KivoString(path.str().substr(0, separator));
}

} // namespace

KivoWizardPage::KivoWizardPage(UINT templateId, KivoMessageId titleId)
    : KivoDialog(templateId, nullptr) {
  setTitleId(titleId);
}

// Command 1100 closes the page with 1100 as its result. That is neither IDOK nor IDCANCEL, so the
// show functions answer 0 and the loop in run stops.
const MessageMap *KivoWizardPage::GetMessageMap() const {
  static const MessageMap map = MessageMap(KivoDialog::GetMessageMap())
                                    .command(kWizardEndCommand, &KivoWizardPage::onEndWizard);
  return &map;
}

KivoWelcomePage::KivoWelcomePage() : KivoWizardPage(kTemplateId, kMsgWizardWelcomeTitle) {}

bool KivoWelcomePage::OnInitDialog() {
  KivoWizardPage::OnInitDialog();
  SetDlgItemText(kText, loadString(kMsgWizardWelcomeText).str());
  return true;
}

KivoTemplateListPage::KivoTemplateListPage()
    : KivoWizardPage(kTemplateId, kMsgWizardTemplateListTitle),
      tracing_(lookupSetting("DebugArea") == KivoString("GUI")) {}

bool KivoTemplateListPage::OnInitDialog() {
  KivoWizardPage::OnInitDialog();
  // The list must be attached to its control before fillTemplateList adds entries to it.
  list_.SubclassDlgItem(kTemplateList, this);
  // The page cannot be confirmed before a template is chosen.
  if (CWnd *ok = GetDlgItem(IDOK))
    ok->EnableWindow(false);
  fillTemplateList();
  return true;
}

void KivoTemplateListPage::trace(const KivoString &text) const {
  if (tracing_)
    showDebugMessage(text, kPlainBox);
}

// Searches each template folder itself and its direct subfolders, no deeper. Folders are stored
// with a trailing slash so that an entry can be appended as it is.
void KivoTemplateListPage::fillTemplateList() {
  for (KivoString folder : collectTemplateFolders()) {
    trace(KivoString("Template directory: ") += std::string_view(folder));
    folder += "/";
    // The empty first name stands for the folder itself, so its own files are listed ahead of
    // those in subfolders.
    std::vector<KivoString> subfolders{KivoString()};
    for (const KivoString &name : listFolder(folder, FolderEntries::namesWithoutExtension)) {
      trace(KivoString("Subdirectory: ") += std::string_view(name));
      KivoString path = folder;
      path += std::string_view(name);
      if (isDirectory(path))
        subfolders.push_back(name);
    }
    // Must come before addTemplateFiles, which uses the last index of folders_ as the item data of
    // every entry it adds.
    folders_.push_back(folder);
    for (const KivoString &subfolder : subfolders)
      addTemplateFiles(folder, subfolder);
  }
}

// An entry is the path relative to its template folder. A file "a.docx" in subfolder "Basic" of
// the first folder "/t/" is listed as "Basic/a.docx" with item data 0, and OnOK joins the two
// again to "/t/Basic/a.docx".
void KivoTemplateListPage::addTemplateFiles(const KivoString &folder, const KivoString &subfolder) {
  KivoString prefix = subfolder;
  if (!prefix.isEmpty())
    prefix += "/";
  KivoString searched = folder;
  searched += std::string_view(prefix);
  for (const KivoString &name : listFolder(searched, FolderEntries::templateFiles)) {
    KivoString entry = prefix;
    entry += std::string_view(name);
    trace(KivoString("File: ") += std::string_view(entry));
    // The index the list gives back pairs the entry with its folder, sorted or not.
    const int index = list_.AddString(entry.str());
    list_.SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(index),
                      static_cast<LPARAM>(folders_.size() - 1));
  }
}

// Keeps the OK button in step with the selection. A negative index means nothing is selected;
// selected_ then keeps its old text, which is why OnOK checks the index as well.
void KivoTemplateListPage::onSelChange() {
  const int index = list_.GetCurSel();
  CWnd *ok = GetDlgItem(IDOK);
  if (index < 0) {
    if (ok != nullptr)
      ok->EnableWindow(false);
    return;
  }
  selected_ = KivoString(list_.GetText(index));
  if (ok != nullptr)
    ok->EnableWindow(true);
}

void KivoTemplateListPage::OnOK() {
  const int index = list_.GetCurSel();
  if (index < 0 || selected_.isEmpty())
    return;
  const auto folder =
      static_cast<std::size_t>(list_.SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(index)));
  // A failed LB_GETITEMDATA answers -1, which becomes a huge value as std::size_t, so this one
  // comparison also catches that failure.
  if (folder >= folders_.size())
    return;
  KivoString path = folders_[folder];
  path += std::string_view(selected_);
  // The template is opened before the page closes, because the copy page goes on to save the
  // active document.
  openDocumentFile(path, 1);
  KivoWizardPage::OnOK();
}

// Dropping the subfolder matters to the next page: a name without a separator tells it that the
// template is newly chosen and not yet saved.
KivoString KivoTemplateListPage::selectedTemplateName() const { return lastPathPiece(selected_); }

const MessageMap *KivoTemplateListPage::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoWizardPage::GetMessageMap())
          .control(LBN_SELCHANGE, kTemplateList, &KivoTemplateListPage::onSelChange);
  return &map;
}

KivoTemplateCopyPage::KivoTemplateCopyPage(const KivoString &templatePath)
    : KivoWizardPage(kTemplateId, kMsgWizardTemplateCopyTitle), name_(templatePath) {}

// A bare name such as "a.docx" is shown as "temp/a.docx", while the user data folder is kept apart
// and put in front only when a real path is needed. If that folder is not set, the page still
// opens after the message.
bool KivoTemplateCopyPage::OnInitDialog() {
  initialName_ = name_;
  if (!holdsSeparator(name_)) {
    folderPart_ = kTempFolder;
    shown_ = kTempFolder + name_.str();
    userDataFolder_ = KivoConfigVariable(loadString(kMsgUserDataVariable)).getValue();
    if (userDataFolder_.isEmpty())
      showMessage(kMsgHomeFolderNotSet, kPlainBox, -1);
    else
      userDataFolder_ += "/";
  } else {
    // Shown again after Back from the last page: the name is the saved copy's path.
    folderPart_.clear();
    userDataFolder_.clear();
    shown_ = name_.str();
  }
  // Called last so that shown_ is already filled for any data exchange during the base
  // initialisation.
  KivoWizardPage::OnInitDialog();
  return true;
}

void KivoTemplateCopyPage::DoDataExchange(CDataExchange *exchange) {
  DDX_Text(exchange, kCopyName, shown_);
}

// Makes sure the target folder exists, then hands the joined path to saveTemplateAs. When name_ is
// already a full path, both folder parts are empty, so no folder is created and the path is name_
// alone.
void KivoTemplateCopyPage::OnOK() {
  UpdateData(true);
  // Without the per-user data folder the copy would land in whatever folder is current: the
  // page asks for the target instead.
  if (userDataFolder_.isEmpty() && folderPart_ == KivoString(kTempFolder)) {
    onBrowse();
    return;
  }
  KivoString folder = userDataFolder_;
  folder += std::string_view(folderPart_);
  if (!folder.isEmpty() && (folder.str().back() == '/' || folder.str().back() == '\\'))
    folder = KivoString(folder.str().substr(0, folder.str().size() - 1));
  if (!folder.isEmpty() && !isDirectory(folder)) {
    std::error_code error;
    // Creates one level only, so the user data folder must already exist. On failure the page
    // stays open and nothing is saved.
    if (!std::filesystem::create_directory(folder.str(), error) || error) {
      showMessage(kMsgFolderNotMade, folder, kPlainBox, -1);
      return;
    }
  }
  KivoString path = userDataFolder_;
  path += std::string_view(folderPart_);
  path += std::string_view(name_);
  saveTemplateAs(path);
}

void KivoTemplateCopyPage::saveTemplateAs(KivoString path) {
  for (;;) {
    // An unchanged name outside the default folder means the copy was saved on an earlier visit,
    // so the page closes without saving again. The folder test is needed because a new template
    // also starts with name_ equal to initialName_.
    if (name_ == initialName_ && folderPart_ != KivoString(kTempFolder)) {
      EndDialog(IDOK);
      return;
    }
    KivoStatus status;
    // IDYES finishes the page, IDNO asks for another file name and goes round again, and any other
    // answer leaves the page open.
    const int answer = confirmOverwrite(path, status, 1);
    if (answer == IDYES) {
      // As the wizard always has: the folder of the copy becomes the current folder.
      const KivoString folder = folderOf(path);
      if (!folder.isEmpty())
        (void)::chdir(folder.c_str());
      // name_ becomes the full path, for example "/data/" + "temp/" + "a.docx". After a browse the
      // first two parts are empty and name_ already holds the whole path, so joining them changes
      // nothing.
      KivoString full = userDataFolder_;
      full += std::string_view(folderPart_);
      full += std::string_view(name_);
      name_ = full;
      EndDialog(IDOK);
      return;
    }
    if (answer != IDNO)
      return;
    KivoString initial = userDataFolder_;
    initial += std::string_view(folderPart_);
    initial += kNewTemplateName;
    KivoString chosen;
    if (!browseForTemplate(initial, chosen))
      return;
    path = chosen;
  }
}

// On success this also rewrites the page's state: the picked path goes whole into name_ and both
// folder parts are emptied, so later joins do not prefix it twice. On cancel all members stay as
// they were. The dialog has no overwrite prompt of its own, since saveTemplateAs asks.
bool KivoTemplateCopyPage::browseForTemplate(const KivoString &initial, KivoString &chosen) {
  CFileDialog dialog(false, "docx", initial.str(), OFN_HIDEREADONLY, kTemplateFilter, m_hWnd);
  if (dialog.DoModal() != IDOK)
    return false;
  userDataFolder_.clear();
  folderPart_.clear();
  name_ = KivoString(dialog.GetPathName());
  chosen = name_;
  return true;
}

void KivoTemplateCopyPage::onBrowse() {
  KivoString initial = userDataFolder_;
  initial += std::string_view(folderPart_);
  initial += std::string_view(name_);
  KivoString chosen;
  if (browseForTemplate(initial, chosen))
    saveTemplateAs(chosen);
}

const MessageMap *KivoTemplateCopyPage::GetMessageMap() const {
  static const MessageMap map =
      MessageMap(KivoWizardPage::GetMessageMap()).command(kBrowse, &KivoTemplateCopyPage::onBrowse);
  return &map;
}

KivoFirstReportPage::KivoFirstReportPage()
    : KivoWizardPage(kTemplateId, kMsgWizardFirstReportTitle) {}

bool KivoFirstReportPage::OnInitDialog() {
  KivoWizardPage::OnInitDialog();
  SetDlgItemText(kText, loadString(kMsgWizardFirstReportText).str());
  return true;
}

// Works on the active document and not on a stored path, which is why it can be static. It
// registers that document before asking for the current one.
void KivoFirstReportPage::generateReport() {
  registerActiveDocument();
  KivoStatus status;
  const KivoGenDoc document = currentGenDoc(status);
  generateReportFrom(document, KivoRunRequest());
}

void KivoGettingStarted::run() {
  // Page 0 ends the loop. Every show function returns a number from 0 to 4, so the default branch
  // stands for page 4.
  for (int page = 1; page != 0;) {
    switch (page) {
    case 1:
      page = showWelcomePage();
      break;
    case 2:
      page = showTemplateListPage();
      break;
    case 3:
      page = showTemplateCopyPage();
      break;
    default:
      page = showFirstReportPage();
      break;
    }
  }
}

int KivoGettingStarted::showWelcomePage() {
  KivoWelcomePage page;
  return page.DoModal() == IDOK ? 2 : 0;
}

int KivoGettingStarted::showTemplateListPage() {
  KivoTemplateListPage page;
  const int result = page.DoModal();
  if (result == IDOK) {
    templatePath_ = page.selectedTemplateName();
    return 3;
  }
  return result == IDCANCEL ? 1 : 0;
}

// The name is replaced only on OK. Coming back from the last page therefore hands over a full
// path, which makes the copy page treat the template as saved already.
int KivoGettingStarted::showTemplateCopyPage() {
  KivoTemplateCopyPage page(templatePath_);
  const int result = page.DoModal();
  if (result == IDOK) {
    templatePath_ = page.templatePath();
    return 4;
  }
  return result == IDCANCEL ? 2 : 0;
}

int KivoGettingStarted::showFirstReportPage() {
  KivoFirstReportPage page;
  const int result = page.DoModal();
  if (result == IDOK) {
    // DoModal has returned by now, so the page is closed before the report starts.
    KivoFirstReportPage::generateReport();
    return 0;
  }
  return result == IDCANCEL ? 3 : 0;
}
