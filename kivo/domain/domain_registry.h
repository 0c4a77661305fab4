// KivoDomainRegistry: the one process-wide list of domains. Domains enter it when they are
// constructed; it finds them by name, refreshes, cleans and deletes them, and dumps their
// schemas to the log.
#pragma once

#include "kivo/domain/kivo_domain.h"
#include "kivo/foundation/qx/qx_sequence.h"

#include <cstdint>
#include <ostream>
#include <vector>

class KivoDomainRegistry {
public:
  static KivoDomainRegistry &instance();

  // List 0 holds the ordinary domains in order of construction, list 1 the domains made with
  // the second-list flag; list 2 stays empty.
  QX_TUnboundedSequence<KivoDomain> &getList(int index) { return lists[index]; }

  void registerDomain(KivoAbstractDomain *body, int secondList);
  // Takes the body out of whichever list holds it; the others keep their order.
  void unregisterDomain(KivoAbstractDomain *body);

  // Name, then alias, then aka, exactly; "Unix" is read as "FileSys". Status 63 and the
  // undefined domain when no domain matches.
  KivoAbstractDomain *findDomain(KivoStatus &status, const KivoString &name, int secondList = 0);
  void refreshDomain(const KivoString &name);
  void refreshAll();
  void cleanAll();
  // Deletes every domain of list 0, the replaced bodies and the undefined domain; list 1 stays.
  void deleteAll();
  bool removeDomain(const KivoDomain &domain);
  // Puts the fresh body (taken out of whichever list holds it) at the old body's place. The old
  // body leaves the lists but lives on until deleteAll, so that the handles, classes and objects
  // that still point into it stay valid.
  void replaceDomain(KivoAbstractDomain *old, KivoAbstractDomain *fresh);
  // Each domain of list 1 exchanges bodies with the first domain of list 0 of its name.
  void pairSecondaryDomains();
  void dumpSchemas(std::ostream &out);

  // Grows with every change of which domain or class a name finds (domains entering, leaving
  // or changing places, names, aliases, class names and schemas). A lookup kept across calls
  // is still the answer while the count is the same.
  static std::uint64_t changeCount();
  static void noteChange();

private:
  KivoDomainRegistry() = default;

  QX_TUnboundedSequence<KivoDomain> lists[3];
  std::vector<KivoAbstractDomain *> retired;
};
