#include "kivo/domain/domain_statuses.h"

KivoStatus domainNotFoundStatus(const KivoString &name) {
  return KivoStatus(kDomainNotFoundCode, kMsgNameNotFound, name);
}

KivoStatus domainNameNotFoundStatus(const KivoString &name) {
  if (name.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgDomainNameEmpty);
  return domainNotFoundStatus(name);
}

KivoStatus memberNotFoundStatus(const KivoString &name) {
  if (name.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgMemberNameEmpty);
  return domainNotFoundStatus(name);
}

KivoStatus classNotFoundStatus(const KivoString &className, const KivoString &domainName) {
  if (className.isEmpty())
    return KivoStatus(kDomainNotFoundCode, kMsgClassNameEmpty);
  return KivoStatus(kDomainNotFoundCode, kMsgClassNotFound, className, domainName);
}

KivoStatus undefinedObjectStatus() { return KivoStatus(kDomainNotFoundCode, kMsgUndefinedObject); }

KivoStatus notLocalClassStatus(const KivoString &className) {
  return KivoStatus(kDomainNotFoundCode, kMsgNotLocalClass, className);
}

KivoStatus undefinedMemberStatus(const KivoString &name) {
  return KivoStatus(kDomainNotFoundCode, kMsgUndefinedMember, name);
}
