#include "kivo/shell/startup_hooks.h"

#include "kivo/domains/word/word_domain.h"

void installStartupHooks(KivoStartupHooks &hooks) {
  hooks.loadDomainSchemas = [](QX_TUnboundedSequence<KivoStatus> &) {};
  // The Word domain reports a failed construction itself; start-up goes on without it.
  hooks.registerWordDomain = [](KivoStatus &) {
    KivoStatus reported;
    registerWordDomain(reported);
  };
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
