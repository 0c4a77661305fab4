#include "kivo/domain/domain_statuses.h"

KivoStatus domainNotFoundStatus(const KivoString &name) {
  return KivoStatus(kDomainNotFoundCode, kMsgNameNotFound, name);
}

KivoStatus classNotFoundStatus(const KivoString &className, const KivoString &domainName) {
  return KivoStatus(kDomainNotFoundCode, kMsgClassNotFound, className, domainName);
}

KivoStatus undefinedObjectStatus() { return KivoStatus(kDomainNotFoundCode, kMsgUndefinedObject); }

KivoStatus notLocalClassStatus(const KivoString &className) {
  return KivoStatus(kDomainNotFoundCode, kMsgNotLocalClass, className);
}

KivoStatus undefinedMemberStatus(const KivoString &name) {
  return KivoStatus(kDomainNotFoundCode, kMsgUndefinedMember, name);
}
