#include "kivo/shell/startup.h"

#include "host/ui/window_system.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/edit/about_dialog.h"
#include "kivo/edit/command_launcher.h"
#include "kivo/edit/condition_prompt_dialog.h"
#include "kivo/edit/connector_editor.h"
#include "kivo/edit/field_editor.h"
#include "kivo/edit/login_dialog.h"
#include "kivo/edit/replicator_editor.h"
#include "kivo/edit/stipulator_editor.h"
#include "kivo/foundation/alerts.h"
#include "kivo/foundation/message_boxes.h"
#include "kivo/foundation/messages.h"
#include "kivo/shell/resource_loader.h"
#include "kivo/shell/sarvex_services.h"
#include "kivo/shell/shell_progress.h"
#include "kivo/shell/startup_environment.h"
#include "kivo/shell/startup_hooks.h"
#include "kivo/wizards/section_wizard_list.h"
#include "kivo/word/automation/word_connection.h"
#include "kivo/word/capi/word_api_document.h"
#include "kivo/word/capi/word_dispatch.h"
#include "kivo/word/services/user_initials.h"
#include "kivo/word/services/word_window_lock.h"

#include <exception>
#include <iostream>

namespace {

// Word's class-name call reads at most this many characters.
constexpr std::size_t kClassNameLimit = 255;

void storeWordWindowClass(host::win32::HWND window) {
  std::string name = window != 0 ? host::ui::GetClassName(window) : std::string();
  if (name.size() > kClassNameLimit)
    name.resize(kClassNameLimit);
  setWordWindowClass(name);
}

// The services, folders, log file and domains are prepared once per process, whichever road
// comes first: a second run would load every domain again over the registered ones.
void prepareEnvironmentOnce() {
  static bool prepared = false;
  if (prepared)
    return;
  prepared = true;
  installShellProgress();
  installLoginDialog();
  installDisplayEditor();
  installRepeatEditor();
  installConditionPromptDialog();
  installConnectorEditor();
  installStipulatorEditor();
  installSectionWizardList();
  installSharedServicesAbout(
      {[] { getSarvexObjects()->AboutSarvex(); },
       [](const host::com::ComError &error) { CorvaneSarvex::DisplayError(error); }});
  KivoStatus status;
  createUserFolders(status);
  openLogFile();
  std::cout << "***Kivo Word DLL Initializing" << std::endl;
  loadDomains(status);
}

void fillHelpTopics() {
  for (int id : kHelpTopicIds)
    helpTopicMap()[loadString(static_cast<KivoMessageId>(id)).str()] = id;
}

// Each step of shut-down runs on its own: one that throws is logged and the others still run.
template <class Step> void shutDownStep(const char *name, Step step) {
  try {
    step();
  } catch (const KivoStatus &status) {
    std::cerr << "*** wdAutoRemove: " << name << ": " << status.getCodeText().str() << ": "
              << status.getMessage().str() << std::endl;
  } catch (const std::exception &error) {
    std::cerr << "*** wdAutoRemove: " << name << ": " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "*** wdAutoRemove: " << name << ": unknown exception" << std::endl;
  }
}

short autoOpen(short moduleId) {
  KivoStartupHooks &hooks = startupHooks();
  // Every text below but the module's own six comes from the resource library: without it the
  // folders, the log and the 24 commands would have empty names, so start-up ends here.
  if (!loadResourceLibrary())
    return 0;
  hooks.showSplashWindow();
  wordGetWindowHandle();
  storeWordWindowClass(wordWindowHandle());
  prepareEnvironmentOnce();
  connectToWord();
  saveUserInitials();
  hooks.closeSplashWindow();
  bool failed = false;
  for (int id : kWordCommandNameIds) {
    const KivoString name = loadString(static_cast<KivoMessageId>(id));
    if (wordAddCommand(moduleId, name.c_str(), nullptr) != 0)
      failed = true;
  }
  if (failed) {
    showMessage(kMsgCommandsNotRegistered, 0, -1);
    return 0;
  }
  fillHelpTopics();
  return 1;
}

} // namespace

std::map<std::string, int> &helpTopicMap() {
  static std::map<std::string, int> topics;
  return topics;
}

int helpTopicId(const std::string &name) {
  const auto found = helpTopicMap().find(name);
  return found == helpTopicMap().end() ? 0 : found->second;
}

void initializeAddIn(host::com::ComPtr<host::word::automation::Application> application) {
  KivoStartupHooks &hooks = startupHooks();
  hooks.showSplashWindow();
  // The handle exists only when the macro road started Word's C API.
  storeWordWindowClass(wordWindowHandle());
  prepareEnvironmentOnce();
  saveUserInitials();
  fillHelpTopics();
  hooks.closeSplashWindow();
  application.reset();
}

extern "C" short wdAutoOpen(short moduleId) {
  try {
    return autoOpen(moduleId);
  } catch (const KivoStatus &status) {
    std::cerr << "*** wdAutoOpen: " << status.getCodeText().str() << ": "
              << status.getMessage().str() << std::endl;
  } catch (const std::exception &error) {
    std::cerr << "*** wdAutoOpen: " << error.what() << std::endl;
  } catch (...) {
    std::cerr << "*** wdAutoOpen: unknown exception" << std::endl;
  }
  return 0;
}

extern "C" short wdAutoRemove() {
  // The wizards hold classes of the domains: they close first.
  shutDownStep("closing the Section Wizards", [] { getCommandLauncher().releaseWindows(); });
  shutDownStep("cleaning the domains", [] { KivoDomainRegistry::instance().cleanAll(); });
  shutDownStep("deleting the domains", [] { KivoDomainRegistry::instance().deleteAll(); });
  shutDownStep("releasing the repository session",
               [] { startupHooks().releaseRepositorySession(); });
  return 1;
}
