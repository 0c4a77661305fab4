/*
 * Tests names and looked-up definitions, and reports a failure twice: as a line on standard error
 * and as a status for the caller. Each boolean check sets the status to OK before it looks, so its
 * answer must be tested before the next check runs, or the failure is lost. For most checks the
 * caller does the lookup and passes the result with the name it asked for; only the domain body is
 * looked up here.
 */
#include "kivo/domain/ext/domain_extension_checks.h"

#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_attribute.h"
#include "kivo/domain/kivo_class.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_value.h"

#include <iostream>

bool splitQualifiedClassName(KivoStatus &status, const KivoString &text, KivoString &domainName,
                             KivoString &className) {
  status = KivoStatus();
  const std::string &s = text.str();
  // The search starts at index 1, so the domain part has at least one character. The first dot
  // found splits the text: "FileSys.File" gives "FileSys" and "File", and "A.B.C" gives "A" and
  // "B.C". On failure neither output is changed.
  const std::size_t dot = s.size() < 3 ? std::string::npos : s.find('.', 1);
  if (dot == std::string::npos) {
    std::cerr << "Token name " << s << " not in the form DOMAINNAME.CLASSNAME" << std::endl;
    status = KivoStatus(62, kMsgNotQualifiedClassName, text);
    return false;
  }
  domainName = KivoString(s.substr(0, dot));
  className = KivoString(s.substr(dot + 1));
  return true;
}

bool checkFileSystemDomain(KivoStatus &status, const KivoString &domainName) {
  status = KivoStatus();
  if (domainName == "FileSys" || domainName == "Unix")
    return true;
  std::cerr << "Domain " << domainName << " is not a File System or Unix domain" << std::endl;
  status = KivoStatus(62, kMsgNotFileSystemDomain, domainName);
  return false;
}

namespace {

// A name that is not defined; an empty one is told as empty.
KivoStatus undefinedName(const KivoString &name, KivoMessageId emptyId) {
  return name.isEmpty() ? KivoStatus(62, emptyId) : KivoStatus(62, kMsgNameNotFound, name);
}

// Always answers false, so that a check can report and return in one statement.
bool fail(KivoStatus &status, const std::string &line, const KivoStatus &failure) {
  std::cerr << line << std::endl;
  status = failure;
  return false;
}

} // namespace

bool checkDomainDefined(KivoStatus &status, const KivoDomain &domain, const KivoString &name) {
  status = KivoStatus();
  if (domain != KivoDomain::undefinedDomain())
    return true;
  return fail(status, "Domain " + name.str() + " is undefined",
              undefinedName(name, kMsgDomainNameEmpty));
}

bool checkClassDefined(KivoStatus &status, const KivoClass &objectClass, const KivoString &name) {
  status = KivoStatus();
  if (objectClass != KivoClass::undefinedClass())
    return true;
  return fail(status, "Class " + name.str() + " is undefined",
              undefinedName(name, kMsgClassNameEmpty));
}

bool checkAttributeDefined(KivoStatus &status, const KivoAttribute &attribute,
                           const KivoString &name) {
  status = KivoStatus();
  if (attribute.getType() != UNDEFINED)
    return true;
  return fail(status, "Attribute " + name.str() + " is undefined",
              undefinedName(name, kMsgMemberNameEmpty));
}

bool checkAttributeNew(KivoStatus &status, const KivoAttribute &attribute, const KivoString &name) {
  status = KivoStatus();
  // The reverse of checkAttributeDefined: here a lookup that found nothing is the success.
  if (attribute.getType() == UNDEFINED)
    return true;
  return fail(status, "Attribute " + name.str() + " is already defined",
              KivoStatus(62, kMsgAttributeAlreadyDefined, name));
}

bool checkTextAttribute(KivoStatus &status, const KivoAttribute &attribute) {
  status = KivoStatus();
  // An undefined attribute fails here too, but without its name in the message;
  // checkAttributeDefined has to run first for the name to be told.
  if (attribute.getType() == STRING)
    return true;
  return fail(status, "Keyword attributes can be defined only on attributes of type String ",
              KivoStatus(62, kMsgKeywordSourceNotText));
}

KivoAbstractDomain *checkDomainBody(KivoStatus &status, const KivoString &name) {
  status = KivoStatus();
  KivoAbstractDomain *body = KivoDomainRegistry::instance().findDomain(status, name);
  // A body that comes with a failed status is withheld. The status is the registry's own, with
  // none added here, so the pointer is the answer to test.
  if (!body || !status.isOk()) {
    std::cerr << "getDomain failed" << std::endl;
    return nullptr;
  }
  return body;
}
