#include "kivo/domain/class_body.h"

KivoClassBody::KivoClassBody(const KivoDomain &domain, const KivoString &name)
    : domain(domain), name(name) {}

KivoClassBody::~KivoClassBody() = default;

KivoClassBody *KivoClassBody::undefined() {
  static KivoClassBody *const body = new KivoClassBody(KivoDomain(), "undefined");
  // The undefined domain is made anew after the domains are deleted at shutdown.
  body->domain = KivoDomain();
  return body;
}
