// The command context: the commands that enclose a place in a template or report, each bound to
// its current object, as command evaluation takes them. KivoLinkContext holds the bindings and
// rebuilds them for any place from the markers before it and the link data reports keep; the
// editors' context derives from KivoContext and records the commands instead.
//
// Each context owns its pending REPEAT stack (the REPEAT commands of the MASTER regions a place
// lies directly in), so that link resolution, the editors and every generation run start empty
// and nothing of one leaks into another.
#pragma once

#include "kivo/command/replicator.h"
#include "kivo/command/source_binding.h"
#include "kivo/foundation/kivo_status.h"
#include "kivo/foundation/qx/qx_stack.h"
#include "kivo/word/services/marker_list.h"

class KivoElement;
class KivoMessageLog;

class KivoContext {
public:
  // Link data kinds.
  enum LinkDataKind { openCommand = 0, primaryLink = 1, replicatorData = 2, stipulatorData = 3 };

  KivoContext() = default;
  explicit KivoContext(KivoMessageLog *log) : log_(log) {}
  KivoContext(const KivoContext &) = default;
  KivoContext &operator=(const KivoContext &) = default;
  virtual ~KivoContext();

  // Binds (or records) one piece of link data at the place the element carries; true when it
  // stored a failure in the context's own status.
  virtual bool establishFromLinkData(int kind, const KivoString &text, const KivoString &second,
                                     KivoElement &element) = 0;
  // Writes the error to the log (when there is one), linked to the element, and to standard
  // error.
  virtual void reportContextError(const KivoStatus &status, KivoElement &element);

  // Binds the commands of the list that are still open at its end, outermost first.
  KivoStatus collectEnclosing(KivoElement &element, KivoMarkerList &markers);
  // The editors' walk over the comments before the selection, innermost first; when modifying,
  // the command being changed (the last marker) is left out.
  KivoStatus establishForEditor(KivoElement &element, KivoMarkerList &markers, int modifying);

  [[nodiscard]] const KivoStatus &getStatus() const { return status_; }
  [[nodiscard]] KivoMessageLog *getMessageLog() const { return log_; }

protected:
  // Adds the failure as a log entry at the position (without a log, nothing).
  void logFailure(const KivoStatus &failure, const KivoString &text, int position);
  // The start position of the element's body, 0 without one or when negative.
  static int messagePosition(const KivoElement &element);

  KivoStatus status_;
  KivoMessageLog *log_ = nullptr;
};

class KivoLinkContext : public KivoContext {
public:
  KivoLinkContext() = default;
  explicit KivoLinkContext(KivoMessageLog *log) : KivoContext(log) {}
  KivoLinkContext(const KivoLinkContext &) = default;
  KivoLinkContext &operator=(const KivoLinkContext &) = default;
  ~KivoLinkContext() override;

  int pushBinding(const SourceBinding &binding);
  void popBindings(int count);
  [[nodiscard]] KivoBindingStack &bindings() { return bindings_; }
  [[nodiscard]] const KivoBindingStack &bindings() const { return bindings_; }
  // Decodes and evaluates an OPEN command and binds its object: 1 when a binding was pushed;
  // 0 with the reason in the status.
  int evaluateText(const KivoString &text, KivoStatus &status);
  bool establishFromLinkData(int kind, const KivoString &text, const KivoString &second,
                             KivoElement &element) override;
  // Adds the bindings of the commands enclosing the selection's place in the active document.
  KivoStatus establishAt(KivoElement &element);

  // The REPEAT commands of the MASTER regions the established place lies directly in.
  [[nodiscard]] QX_TUnboundedStack<Replicator> &pendingReplicators() { return pending_; }

private:
  KivoBindingStack bindings_;
  QX_TUnboundedStack<Replicator> pending_;
};
