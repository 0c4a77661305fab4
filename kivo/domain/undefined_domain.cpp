/*
 * Holds the one shared domain through a file-local pointer that stays null until needed; pointers
 * handed out earlier dangle after deleteInstance.
 */
#include "kivo/domain/undefined_domain.h"

namespace {

KivoUndefinedDomain *current = nullptr;

// The base constructor needs a status to refer to, and instance has none from its caller.
KivoStatus &constructionStatus() {
  static KivoStatus status;
  return status;
}

} // namespace

KivoUndefinedDomain::KivoUndefinedDomain()
    : KivoStandardDomain(constructionStatus(), "Undefined") {}

KivoUndefinedDomain *KivoUndefinedDomain::instance() {
  if (!current)
    current = new KivoUndefinedDomain();
  return current;
}

void KivoUndefinedDomain::deleteInstance() {
  delete current;
  current = nullptr;
}
