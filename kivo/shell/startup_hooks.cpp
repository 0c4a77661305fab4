#include "kivo/shell/startup_hooks.h"

void installStartupHooks(KivoStartupHooks &hooks) {
  hooks.loadDomainSchemas = [](QX_TUnboundedSequence<KivoStatus> &) {};
  hooks.registerWordDomain = [](KivoStatus &) {};
  hooks.releaseRepositorySession = [] {};
  hooks.showSplashWindow = [] {};
  hooks.closeSplashWindow = [] {};
}

KivoStartupHooks &startupHooks() {
  static KivoStartupHooks hooks = [] {
    KivoStartupHooks installed;
    installStartupHooks(installed);
    return installed;
  }();
  return hooks;
}
