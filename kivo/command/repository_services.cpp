/*
 * Gives the command model one access point to the repository layer: callers go through
 * repositoryServices(), which picks the installed object or a neutral one whose methods return
 * null or false or do nothing.
 */
#include "kivo/command/repository_services.h"

namespace {

KivoRepositoryServices *installed = nullptr;

} // namespace

KivoRepositoryServices::~KivoRepositoryServices() = default;

host::talq::QueryFilter *KivoRepositoryServices::getTALQRelationshipFilter(host::com::IUnknown *,
                                                                           const KivoString &) {
  return nullptr;
}

bool KivoRepositoryServices::getTALQTopContainer(const KivoDomain &, const KivoString &) {
  return false;
}

void KivoRepositoryServices::loadTALQSchemaExtension(
    const KivoClass &, const QX_TUnboundedSequence<KivoAttributeValue> &, int, KivoStatus &) {}

void KivoRepositoryServices::getRemoteSchemaExtension(
    const KivoClass &, const QX_TUnboundedSequence<KivoAttributeValue> &, int, KivoStatus &) {}

KivoRepositoryServices &repositoryServices() {
  static KivoRepositoryServices neutral;
  // Chosen anew on every call, so a later install takes effect at once for callers that do not
  // keep the reference.
  return installed ? *installed : neutral;
}

void installRepositoryServices(KivoRepositoryServices *services) { installed = services; }
