// What start-up reaches in the layers that other work fills: the schema files and domain
// libraries, the Word domain, the repository session and the splash window. Each hook starts
// with a neutral default (nothing loaded, nothing shown); the layer that builds the service
// sets its hook in installStartupHooks (startup_hooks.cpp), and tests may set them too.
#pragma once

#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include <functional>

struct KivoStartupHooks {
  // The repository domains and the schema files not loaded yet, in that order; one status per
  // failure goes into the list.
  std::function<void(QX_TUnboundedSequence<KivoStatus> &)> loadDomainSchemas;
  // Constructs and registers the Word domain; runs before the schema files and DOMAIN.EXT.
  std::function<void(KivoStatus &)> registerWordDomain;
  // Releases the repository session and its cached objects at shut-down.
  std::function<void()> releaseRepositorySession;
  // The splash window of one start-up: shown first, closed before the commands are registered.
  std::function<void()> showSplashWindow;
  std::function<void()> closeSplashWindow;
};

// The hooks start-up calls; installStartupHooks has filled them on first use.
[[nodiscard]] KivoStartupHooks &startupHooks();
// Sets every hook to what the layers below offer now (the neutral default where none does).
void installStartupHooks(KivoStartupHooks &hooks);
