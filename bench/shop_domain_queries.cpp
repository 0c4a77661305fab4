// The cost of asking a remote domain: one request through the query protocol to the Shop
// library, and the walk a template over customers, orders and lines makes (each related object
// costs its relationship's request plus a question for its class).
#include "bench/bench_paths.h"
#include "kivo/domain/kivo_attribute_value.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domain/kivo_object.h"
#include "kivo/domain/kivo_relationship.h"
#include "kivo/domains/domain_schema_loader.h"
#include "kivo/domains/information_query.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace {

KivoClass shopClass(const char *name) {
  KivoStatus status;
  return KivoDomain("Shop", status).getClass(name, status);
}

QX_TUnboundedSequence<KivoObject> related(const KivoObject &object, const char *name) {
  KivoStatus status;
  const KivoRelationship &relationship =
      object.getClass(status).findRelationship(name, status, KivoRelationshipList::Nary);
  QX_TUnboundedSequence<KivoObject> result;
  KivoString extra;
  object.getNaryRelatedObjects(result, relationship, status, extra, extra);
  return result;
}

void requestRoundTrip(benchmark::State &state) {
  QueryResponse response;
  for (auto _ : state) {
    KivoStatus status;
    KivoInformationQuery::makeQuery("Shop", "Name Customer\\1", response, status);
    benchmark::DoNotOptimize(response.getText());
  }
}
BENCHMARK(requestRoundTrip);

void walkCustomersOrdersAndLines(benchmark::State &state) {
  const KivoClass store = shopClass("Store");
  QX_TUnboundedSequence<KivoAttributeValue> arguments;
  arguments.Append(KivoAttributeValue(
      store.getConstructorAttributes()[0],
      KivoValue(KivoString(std::string(KIVO_BINARY_DIR) + "/examples/shop/shop.sqlite"), true)));
  KivoStatus status;
  const KivoObject shop(store, arguments, status, 1);
  const KivoAttribute &name = shopClass("Customer").findAttribute("Name", status);
  long objects = 0; // per walk
  for (auto _ : state) {
    objects = 0;
    const QX_TUnboundedSequence<KivoObject> customers = related(shop, "Customers");
    for (std::uint32_t c = 0; c < customers.Length(); ++c) {
      benchmark::DoNotOptimize(customers[c].getAttributeValue(name, status));
      const QX_TUnboundedSequence<KivoObject> orders = related(customers[c], "Orders");
      for (std::uint32_t o = 0; o < orders.Length(); ++o)
        objects += related(orders[o], "Lines").Length() + 1;
      ++objects;
    }
  }
  state.counters["objects"] = benchmark::Counter(static_cast<double>(objects),
                                                 benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(walkCustomersOrdersAndLines);

} // namespace

int main(int argc, char **argv) {
  // The build tree's home, where the build puts the Shop library and its schema.
  setenv("KIVO_HOME", (std::string(KIVO_BINARY_DIR) + "/home").c_str(), 0);
  QX_TUnboundedSequence<KivoStatus> statuses;
  DomainSchemaLoader().loadAll(statuses);
  KivoStatus status;
  if (!KivoDomain("Shop", status).isRemote()) {
    std::cerr << "the Shop domain is not in " << std::getenv("KIVO_HOME") << "/domains\n";
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  deleteAllDomains();
  return 0;
}
