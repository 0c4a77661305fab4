#include "kivo/shell/startup_hooks.h"

#include "kivo/domains/data_source_services.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/domains/talq/talq_session.h"
#include "kivo/domains/word/word_domain.h"
#include "kivo/edit/about_dialog.h"

void installStartupHooks(KivoStartupHooks &hooks) {
  // The command model asks the data-source services from the first OPEN on, schema extensions
  // of remote classes included, so they are installed with the domains.
  hooks.loadDomainSchemas = [](QX_TUnboundedSequence<KivoStatus> &statuses) {
    installDataSourceServices();
    DomainSchemaLoader().loadAll(statuses);
  };
  // The Word domain reports a failed construction itself; start-up goes on without it.
  hooks.registerWordDomain = [](KivoStatus &) {
    KivoStatus reported;
    registerWordDomain(reported);
  };
  hooks.releaseRepositorySession = [] { releaseTALQSession(); };
  hooks.showSplashWindow = [] { ::showSplashWindow(); };
  hooks.closeSplashWindow = [] { ::closeSplashWindow(); };
}

KivoStartupHooks &startupHooks() {
  static KivoStartupHooks hooks = [] {
    KivoStartupHooks installed;
    installStartupHooks(installed);
    return installed;
  }();
  return hooks;
}
