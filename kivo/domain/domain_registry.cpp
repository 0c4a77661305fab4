/*
 * Keeps the process's domains in lists and answers lookups by name from them. Domains enter and
 * leave through their own constructor and destructor, so deleting a body here calls back into
 * unregisterDomain. A replaced body moves from its list to the retired ones and is freed by
 * deleteAll. Operations that can change what a name finds raise a shared counter, by which callers
 * can tell whether a lookup they kept still holds.
 */
#include "kivo/domain/domain_registry.h"

#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/domain_statuses.h"
#include "kivo/domain/undefined_domain.h"

#include <atomic>

namespace {

const KivoString kUndefinedName = "Undefined";

std::atomic<std::uint64_t> changes{0};

bool matches(const KivoAbstractDomain &domain, const KivoString &name) {
  // The stored alias and aka are empty when not set, and an empty name must not match them.
  return domain.getName() == name ||
         (!name.isEmpty() && (domain.getStoredAlias() == name || domain.getStoredAka() == name));
}

int indexOfBody(const QX_TUnboundedSequence<KivoDomain> &list, const KivoAbstractDomain *body) {
  for (std::uint32_t index = 0; index < list.Length(); ++index)
    if (list[index].getBody() == body)
      return static_cast<int>(index);
  return -1;
}

} // namespace

std::uint64_t KivoDomainRegistry::changeCount() { return changes.load(std::memory_order_acquire); }

void KivoDomainRegistry::noteChange() { changes.fetch_add(1, std::memory_order_acq_rel); }

KivoDomainRegistry &KivoDomainRegistry::instance() {
  // Never destroyed: a domain that outlives static destruction still unregisters safely.
  static KivoDomainRegistry *const registry = new KivoDomainRegistry();
  return *registry;
}

void KivoDomainRegistry::registerDomain(KivoAbstractDomain *body, int secondList) {
  // A body of this name is skipped without an error, and the change count stays as it is.
  if (body->getName() == kUndefinedName)
    return;
  lists[secondList ? 1 : 0].Append(KivoDomain(body));
  noteChange();
}

void KivoDomainRegistry::unregisterDomain(KivoAbstractDomain *body) {
  noteChange();
  for (auto &list : lists) {
    const int at = indexOfBody(list, body);
    if (at >= 0)
      list.Remove(static_cast<std::uint32_t>(at));
  }
}

KivoAbstractDomain *KivoDomainRegistry::findDomain(KivoStatus &status, const KivoString &name,
                                                   int secondList) {
  status = okStatus();
  static const KivoString unixName("Unix");
  static const KivoString fileSysName("FileSys");
  const KivoString &searched = name == unixName ? fileSysName : name;
  const QX_TUnboundedSequence<KivoDomain> &list = lists[secondList ? 1 : 0];
  // The list is walked domain by domain, so an earlier domain whose aka matches is found before a
  // later one whose name does.
  for (std::uint32_t index = 0; index < list.Length(); ++index)
    if (matches(*list[index].getBody(), searched))
      return list[index].getBody();
  std::vector<KivoString> names;
  for (std::uint32_t index = 0; index < list.Length(); ++index)
    names.push_back(list[index].getBody()->getName());
  // The status names the text searched, so a failed "Unix" is reported as "FileSys".
  status = unknownDomainStatus(searched, names);
  return KivoUndefinedDomain::instance();
}

void KivoDomainRegistry::refreshDomain(const KivoString &name) {
  KivoStatus status;
  KivoAbstractDomain *found = findDomain(status, name);
  if (status.isOk())
    found->refreshDomain();
}

void KivoDomainRegistry::refreshAll() {
  for (std::uint32_t index = 0; index < lists[0].Length(); ++index)
    lists[0][index].getBody()->refreshDomain();
}

void KivoDomainRegistry::cleanAll() {
  for (std::uint32_t index = 0; index < lists[0].Length(); ++index)
    lists[0][index].getBody()->cleanDomain();
}

void KivoDomainRegistry::deleteAll() {
  noteChange();
  while (!lists[0].IsEmpty()) {
    KivoAbstractDomain *body = lists[0].First().getBody();
    // Removed before the delete, because the destructor unregisters the body too; in the other
    // order this Remove would drop the next domain undeleted.
    lists[0].Remove(0);
    delete body;
  }
  for (KivoAbstractDomain *body : retired)
    delete body;
  retired.clear();
  KivoUndefinedDomain::deleteInstance();
}

bool KivoDomainRegistry::removeDomain(const KivoDomain &domain) {
  noteChange();
  QX_TUnboundedSequence<KivoDomain> &list = lists[0];
  for (std::uint32_t index = 0; index < list.Length(); ++index) {
    KivoAbstractDomain *body = list[index].getBody();
    // Only the first domain of this name goes. When none has it, nothing is removed and the result
    // is still true.
    if (body->getName() == domain.getName()) {
      list.Remove(index);
      delete body;
      break;
    }
  }
  return true;
}

void KivoDomainRegistry::replaceDomain(KivoAbstractDomain *old, KivoAbstractDomain *fresh) {
  noteChange();
  // Must come before the search for the old body: with fresh at 0 and old at 2, taking fresh out
  // moves old to 1.
  unregisterDomain(fresh);
  const int at = indexOfBody(lists[0], old);
  if (at < 0) {
    lists[0].Append(KivoDomain(fresh));
    return;
  }
  lists[0].Replace(static_cast<std::uint32_t>(at), KivoDomain(fresh));
  retired.push_back(old);
}

void KivoDomainRegistry::pairSecondaryDomains() {
  noteChange();
  // With A1 in list 0 and A2 in list 1, both of one name, A2 ends up in list 0 and A1 in list 1,
  // each at the other's place. The break keeps it to one exchange per entry of list 1.
  for (std::uint32_t second = 0; second < lists[1].Length(); ++second) {
    for (std::uint32_t first = 0; first < lists[0].Length(); ++first) {
      if (lists[0][first].getBody()->getName() == lists[1][second].getBody()->getName()) {
        const KivoDomain held = lists[0][first];
        lists[0][first] = lists[1][second];
        lists[1][second] = held;
        break;
      }
    }
  }
}
