/*
 * Walks a marker list and loads the schema extension for each remote domain whose OPEN passes a
 * chain of checks. After a load the OPEN's text is stored in the domain, so a later run that meets
 * the same class and arguments can skip the work. Each check answers with a Step, and the first
 * that is not proceed decides what becomes of the record. Errors travel in the caller's status,
 * which the collector shares, and the stop flag decides which of them end the walk.
 */
#include "kivo/word/services/domain_schemas.h"

#include "kivo/command/connector.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/message_ids.h"
#include "kivo/foundation/messages.h"
#include "kivo/foundation/system_utilities.h"
#include "kivo/word/automation/windows_addins_facade.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxDomains = 32;
// Kivo opens the Word domain's documents itself; it has no schema extension to load.
constexpr const char *kWordDomainName = "Word";
// A schema loading that found nothing to load, which only the generator takes for an error.
constexpr int kNothingToLoad = 55;

// The status-bar text and the hourglass for the whole run, taken down also when Word fails.
class SchemaLoadingProgress {
public:
  SchemaLoadingProgress() {
    setStatusBarText(loadString(kMsgLoadingSchemas));
    beginWaitCursor();
  }
  SchemaLoadingProgress(const SchemaLoadingProgress &) = delete;
  SchemaLoadingProgress &operator=(const SchemaLoadingProgress &) = delete;
  ~SchemaLoadingProgress() {
    endWaitCursor(false);
    // An exception that left a destructor would end the program.
    try {
      setStatusBarText(KivoString());
    } catch (...) {
      // Only the status bar keeps the old text; the run's own result stands.
    }
  }
  // A schema loading may show a window that takes the hourglass away.
  void restoreWaitCursor() {
    // Ending before beginning again keeps the calls paired, so the single end in the destructor
    // still closes the hourglass.
    endWaitCursor(false);
    beginWaitCursor();
  }
};

bool sameArguments(const Connector &a, const Connector &b) {
  const KivoAssignments &left = a.getArguments();
  const KivoAssignments &right = b.getArguments();
  // The loop below indexes both lists by the left one's length, so the lengths must agree first.
  // Arguments are compared by place: the same ones in another order count as different.
  if (left.Length() != right.Length())
    return false;
  for (std::uint32_t index = 0; index < left.Length(); ++index)
    if (left[index] != right[index])
      return false;
  return true;
}

bool needsSchema(const Connector &open, const KivoDomain &domain) {
  // An OPEN with no arguments, or with one left empty, is passed over without an error.
  return domain.isRemote() && domain.getName() != KivoString(kWordDomainName) &&
         open.countEmptyArguments() == 0 && open.getArguments().Length() > 0;
}

// What becomes of the walk after one step of a record.
enum class Step { proceed, skip, stop };

class DomainCollector {
public:
  DomainCollector(KivoStatus &status, int stopFlag) : status(status), stopFlag(stopFlag) {}

  Step visit(const KivoMarker &record);
  int loadedAny() const { return loaded; }

private:
  Step checkFileArgument(const Connector &open);
  Step checkDomainSeen(const KivoString &name);
  // Skips the domain when its stored extension is this OPEN's class and arguments.
  Step checkStoredExtension(const Connector &open, const KivoDomain &domain);
  Step loadSchema(const Connector &open, const KivoString &domainName, const KivoMarker &record);

  KivoStatus &status;
  int stopFlag;
  int loaded = 0;
  // Names that reached the load decision, entered before the stored extension is compared or
  // anything is loaded, so a domain is tried once a run whatever the outcome.
  std::vector<KivoString> domains;
  SchemaLoadingProgress progress;
};

Step DomainCollector::visit(const KivoMarker &record) {
  if (!record.isOpen())
    return Step::skip;
  const Connector open(status, KivoString(record.getText()));
  if (status.isError()) {
    // An OPEN that cannot be decoded ends the walk with or without the stop flag; the new status
    // names the marker's position.
    status = KivoStatus(21, kMsgOpenNotDecoded, KivoString(std::to_string(record.getPosition())));
    return Step::stop;
  }
  const KivoDomain domain = open.getClass().getDomain();
  if (!needsSchema(open, domain))
    return Step::skip;
  const KivoString name = domain.getName();
  // The file check must come before the domain is entered as seen. If the first OPEN of a domain
  // names a missing file and is skipped, a second one with an existing file can still load the
  // schema.
  Step step = checkFileArgument(open);
  if (step == Step::proceed)
    step = checkDomainSeen(name);
  if (step == Step::proceed)
    step = checkStoredExtension(open, domain);
  if (step == Step::proceed)
    step = loadSchema(open, name, record);
  return step;
}

Step DomainCollector::checkFileArgument(const Connector &open) {
  const KivoString file = open.getFileArgument();
  if (file.isEmpty() || isFile(file) || isDirectory(file))
    return Step::proceed;
  if (!stopFlag)
    return Step::skip;
  status = KivoStatus(38, kMsgFileArgumentMissing, file);
  return Step::stop;
}

Step DomainCollector::checkDomainSeen(const KivoString &name) {
  if (std::find(domains.begin(), domains.end(), name) != domains.end())
    return Step::skip;
  // A 33rd distinct domain ends the walk without an error; what was loaded before it stands.
  if (domains.size() == kMaxDomains)
    return Step::stop;
  domains.push_back(name);
  return Step::proceed;
}

Step DomainCollector::checkStoredExtension(const Connector &open, const KivoDomain &domain) {
  const KivoString stored = domain.getDynamicSchemaExtension();
  if (stored.isEmpty())
    return Step::proceed;
  // The stored text is decoded with a status of its own, so a failure there reaches the caller
  // only when the stop flag asks for it.
  KivoStatus storedStatus;
  const Connector storedOpen(storedStatus, stored);
  if (storedStatus.isError()) {
    if (!stopFlag)
      return Step::skip;
    status = KivoStatus(21, kMsgStoredExtensionNotDecoded, domain.getName());
    return Step::stop;
  }
  if (storedOpen.getClass() == open.getClass() && sameArguments(storedOpen, open))
    return Step::skip;
  return Step::proceed;
}

Step DomainCollector::loadSchema(const Connector &open, const KivoString &domainName,
                                 const KivoMarker &record) {
  open.loadSchema(status);
  progress.restoreWaitCursor();
  if (status.isError()) {
    // Code 55 is forgiven only without the stop flag; other errors end the walk in both modes.
    if (stopFlag || status.getCode() != kNothingToLoad)
      return Step::stop;
    // The forgiven error must be cleared, or the caller would take the whole run for failed.
    status = okStatus();
    return Step::skip;
  }
  // The domain is built anew by name after the load, and the extension is recorded on this object,
  // not on the one visit read before it.
  KivoDomain loadedDomain(domainName, status);
  if (status.isError())
    return Step::stop;
  // The marker's raw text is stored because checkStoredExtension decodes it again as an OPEN.
  loadedDomain.setDynamicSchemaExtension(KivoString(record.getText()));
  // Stays 1 when a later record fails, so the result can be 1 together with an error status.
  loaded = 1;
  return Step::proceed;
}

} // namespace

int loadDomainSchemas(KivoMarkerList &markers, KivoStatus &status, int stopFlag) {
  // Taken before reset, which starts the walk and so changes the list's cursor.
  const bool hadCursor = markers.hasCursor();
  DomainCollector collector(status, stopFlag);
  markers.reset();
  // An empty record marks the end of the list, so an empty list is not visited at all.
  for (const KivoMarker *record = &markers.current(); !record->isEmpty();
       record = &markers.next(1)) {
    if (collector.visit(*record) == Step::stop)
      break;
  }
  // A list that came without a cursor is handed back without one; one that had a cursor does not
  // get its old place back.
  if (!hadCursor)
    markers.clearCursor();
  return collector.loadedAny();
}
