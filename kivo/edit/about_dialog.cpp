/*
 * Fills and runs the About dialog and shows the start-up splash window. When the About dialog
 * opens, fill works out the home folder, the product version and the build, then lists the
 * libraries of the home and domains folders and the resource libraries with their file versions.
 * The shared-services callbacks and the splash window live in function-local statics, so the free
 * functions that install, show and close them need no dialog object. A missing folder or version
 * leaves a gap in the display and does not stop the dialog.
 */
#include "kivo/edit/about_dialog.h"

#include "host/com/class_registry.h"
#include "host/components/interfaces/version_info.h"
#include "host/ui/data_exchange.h"
#include "host/win32/module_version.h"
#include "host/win32/string_resources.h"
#include "kivo/foundation/com_text.h"
#include "kivo/foundation/config_variable.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/platform/kivo_directory.h"

#include <algorithm>
#include <cctype>
#include <vector>

using namespace host::ui;
namespace com = host::com;

namespace {

constexpr unsigned kPlainBox = 0;
constexpr const char *kProductWord = "kivo";
// Libraries are shared objects on this platform, where Word's libraries and other DLLs of the
// home folder and the domain libraries are DLLs on Windows; resource libraries keep ".rsc".
constexpr const char *kLibraryEnding = ".so";
constexpr const char *kResourceEnding = ".rsc";

// Until something is installed both callbacks are empty, which onServices tests before calling
// them.
KivoSharedServicesAbout &sharedServices() {
  static KivoSharedServicesAbout services;
  return services;
}

KivoString joined(const KivoString &folder, std::string_view name) {
  KivoString path = folder;
  path += "/";
  path += name;
  return path;
}

std::string lowerCase(std::string text) {
  // The character goes through unsigned char because std::tolower is undefined for negative values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Owns the splash window; null while none is shown.
std::unique_ptr<KivoSplashDialog> &splash() {
  static std::unique_ptr<KivoSplashDialog> window;
  return window;
}

} // namespace

void installSharedServicesAbout(KivoSharedServicesAbout services) {
  sharedServices() = std::move(services);
}

KivoString reportedProductVersion() {
  using namespace host::components;
  com::ComPtr<IVersionInfo> component;
  // A class that is missing, cannot be made or lacks the interface leaves the version unknown.
  if (FAILED(com::createInstance(CLSID_VersionInfo, component, com::CLSCTX_ALL)) || !component)
    return KivoString(kUnknownVersion);
  const com::Bstr product = kivoStringToBstr(kProductWord);
  com::Bstr version;
  // A call that succeeds but returns no string counts as unknown too.
  if (FAILED(component->GetVersion(product.get(), version.put())) || version.isNull())
    return KivoString(kUnknownVersion);
  return bstrToKivoString(version.get());
}

std::string fileVersionText(const KivoString &path) {
  const auto version = host::win32::readModuleVersion(path.str());
  if (!version)
    return std::string();
  return host::win32::versionText(version->fixed.dwFileVersionMS, version->fixed.dwFileVersionLS);
}

KivoAboutDialog::KivoAboutDialog(CWnd *parent) : KivoDialog(kTemplateId, parent) {}

bool KivoAboutDialog::OnInitDialog() {
  setTitleId(kMsgAboutTitle);
  KivoDialog::OnInitDialog();
  // The list control must be attached before it can be measured or given columns.
  components_.SubclassDlgItem(kComponentList, this);
  RECT area;
  components_.GetWindowRect(&area);
  // The component column takes two thirds: a width of 300 gives 200 and 100.
  const int unit = area.width() / 3;
  components_.InsertColumn(0, loadResourceString(kMsgAboutComponentHeading), LVCFMT_LEFT, 2 * unit);
  components_.InsertColumn(1, loadResourceString(kMsgAboutVersionHeading), LVCFMT_LEFT, unit);
  // Reads the controls' present texts into the members first. When fill returns early, the
  // UpdateData(false) below then writes those same texts back instead of blanking them.
  UpdateData(true);
  fill();
  UpdateData(false);
  return true;
}

void KivoAboutDialog::DoDataExchange(CDataExchange *exchange) {
  DDX_Text(exchange, kBuildText, buildText_);
  DDX_Text(exchange, kVersionText, versionText_);
}

void KivoAboutDialog::fill() {
  const KivoString home = KivoConfigVariable(loadString(kMsgHomeVariable)).getValue();
  if (home.isEmpty()) {
    showMessage(kMsgHomeFolderNotSet, kPlainBox, -1);
    return;
  }
  const KivoString domains = joined(home, "domains");
  // The resource library is read from the home's domains folder unless a folder is set for it.
  KivoString resources = KivoConfigVariable(loadString(kMsgResourceVariable)).getValue();
  if (resources.isEmpty())
    resources = domains;

  KivoString reported = reportedProductVersion();
  // The component's marker for an unknown version is swapped for the text from the string
  // resources before it is shown.
  if (reported == KivoString(host::components::kUnknownVersion))
    reported = loadString(kMsgUnknownVersion);
  versionText_ = loadResourceString(kMsgAboutVersion) + reported.str();

  std::string build = fileVersionText(joined(home, loadString(kMsgAddInFileName)));
  // A home folder away from the installed layout (a person's own copy) has no add-in beside it:
  // the build is then the one of the add-in running this dialog.
  if (build.empty())
    build = fileVersionText(
        KivoString(host::win32::moduleFileHolding(reinterpret_cast<const void *>(&fileVersionText))));
  const std::size_t dot = build.rfind('.');
  buildText_ = loadResourceString(kMsgAboutBuild) +
               (dot == std::string::npos ? std::string() : build.substr(dot + 1));

  addComponents(home, kLibraryEnding);
  addComponents(domains, kLibraryEnding);
  // The resource folder may be the domains folder again; the different ending keeps a file from
  // being listed twice.
  addComponents(resources, kResourceEnding);
}

// A folder that cannot be opened adds no rows. An empty name from the directory ends the loop.
void KivoAboutDialog::addComponents(const KivoString &folder, const char *ending) {
  KivoDirectory directory(folder);
  if (!directory.isOpen())
    return;
  for (KivoString name = directory.nextName(ending); !name.isEmpty();
       name = directory.nextName(ending)) {
    const int row = components_.GetItemCount();
    // Only the displayed name is lowered. The path below keeps the name as the directory gave it,
    // since file names can be case-sensitive.
    components_.InsertItem(row, lowerCase(name.str()));
    // A file without version information keeps its row, with an empty version.
    components_.SetItemText(row, 1, fileVersionText(joined(folder, name)));
  }
}

void KivoAboutDialog::onServices() {
  KivoSharedServicesAbout &services = sharedServices();
  if (!services.showAbout) {
    showMessage(kMsgSharedAboutFailed, kPlainBox, -1);
    return;
  }
  try {
    services.showAbout();
  } catch (const com::ComError &error) {
    if (services.displayError)
      services.displayError(error);
    else
      showMessage(KivoString(error.what()), kPlainBox, -1);
  } catch (...) {
    showMessage(kMsgSharedAboutFailed, kPlainBox, -1);
  }
}

const MessageMap *KivoAboutDialog::GetMessageMap() const {
  // Built once, on the first call, on top of the base dialog's map, so the commands handled there
  // keep working.
  static const MessageMap map = MessageMap(KivoDialog::GetMessageMap())
                                    .command(kServicesButton, &KivoAboutDialog::onServices);
  return &map;
}

KivoSplashDialog::~KivoSplashDialog() {
  // The bitmap belongs to this object, not to the picture control. It is still 0 when OnInitDialog
  // never ran.
  if (picture_ != 0)
    DeleteObject(picture_);
}

bool KivoSplashDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd *picture = GetDlgItem(kPicture);
  // The template's number also serves as the bitmap's resource id.
  picture_ = LoadBitmap(host::win32::GetResourceHandle(), kTemplateId);
  picture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, picture_);
  RECT frame;
  picture->GetWindowRect(&frame);
  // A picture control takes its picture's size; the window takes the control's.
  if (const auto size = GetBitmapSize(picture_)) {
    picture->MoveWindow(0, 0, size->width, size->height);
    frame.right = frame.left + size->width;
    frame.bottom = frame.top + size->height;
  }
  RECT window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, frame.width(), frame.height());
  return true;
}

void showSplashWindow() {
  auto window = std::make_unique<KivoSplashDialog>();
  // On failure the local pointer deletes the object and splash() stays as it was.
  if (!window->Create(KivoSplashDialog::kTemplateId, nullptr))
    return;
  window->ShowWindow(SW_SHOW);
  window->CenterWindow();
  window->UpdateWindow();
  splash() = std::move(window);
}

void closeSplashWindow() {
  if (!splash())
    return;
  // The window is destroyed while its C++ object still exists; only then is the object deleted.
  // Without a splash window the function has already returned.
  splash()->DestroyWindow();
  splash().reset();
}
