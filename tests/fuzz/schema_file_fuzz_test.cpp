// Bounded fuzzing of the readers of domain-library input: schema files, which a library's writer
// hands the system, and response headers, which a library writes into the system's buffer.
// Mutated schema files must be read or refused with a status; headers must be read within their
// 20 bytes and only with a length the field can carry.
#include "kivo/domain/abstract_domain.h"
#include "kivo/domain/domain_registry.h"
#include "kivo/domain/kivo_domain.h"
#include "kivo/domains/query_response.h"
#include "kivo/domains/remote_schema_reader.h"

#include "fuzz_rounds.h"
#include "random_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <set>

namespace {

using kivo_fuzz::rounds;

const std::string schemaSeeds[] = {
    "domain Fuzz sample\n"
    "class Store connector filename Database\n"
    "  selector Name string\n  selector Customers Fuzz.Customer*\nend_class\n"
    "class Customer Client constructor string Number constructor2 boolean Flag\n"
    "  persistent_id string\n  selector Name string Label\n  selector Store Fuzz.Store\n"
    "end_class\n"
    "class Vip Fuzz.Customer constructor string Number\n  selector Picture graphic\nend_class\n",
    "# comment\n\ndomain Odd a.b.c\nclass* Thing graphic connector string string\n"
    "selector Ref Odd.Thing*\nend_class\n",
};

const std::string pieces[] = {
    "domain ",
    "class ",
    "end_class",
    "persistent_id ",
    "connector ",
    "constructor ",
    "constructor2 ",
    "selector ",
    "string ",
    "number ",
    "graphic ",
    "boolean ",
    "filename ",
    "Fuzz.Customer ",
    "Fuzz.Store* ",
    "<NAME> ",
    "<EOF> ",
    "a.b.c ",
    "* ",
    "\n",
    "# ",
    " ",
    "\r\n",
    std::string(1, '\0'),
    std::string(3000, 'w'),
};

std::set<KivoAbstractDomain *> registeredBodies() {
  std::set<KivoAbstractDomain *> bodies;
  for (int list = 0; list < 2; ++list) {
    QX_TUnboundedSequence<KivoDomain> &domains = getDomainRegistry().getList(list);
    for (std::uint32_t index = 0; index < domains.Length(); ++index)
      bodies.insert(domains[index].getBody());
  }
  return bodies;
}

TEST(SchemaFileFuzz, MutatedFilesAreReadOrRefusedWithAStatus) {
  kivo_test::TempDir folder;
  const std::filesystem::path path = folder.path() / "Fuzz.dom";
  std::mt19937 random(kivo_fuzz::seed(3606));
  const std::set<KivoAbstractDomain *> before = registeredBodies();
  testing::internal::CaptureStderr();
  for (int round = 0; round < rounds(2000); ++round) {
    const std::string text = kivo_fuzz::mutateWithPieces(
        random, schemaSeeds[random() % std::size(schemaSeeds)], pieces, 8);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    KivoStatus status;
    RemoteSchemaReader reader;
    reader.readSchemaFile(status, KivoString(path.string()), 0);
    const int code = status.getCode();
    ASSERT_TRUE(code == 0 || code == 48 || code == 62 || code == 63)
        << code << " " << status.getMessage() << "\n"
        << testing::PrintToString(text);
    // Whatever the read made goes again, so the next round starts from the same registry.
    for (KivoAbstractDomain *body : registeredBodies())
      if (!before.count(body))
        delete body;
  }
  testing::internal::GetCapturedStderr();
}

TEST(ResponseHeaderFuzz, HeadersAreReadWithinTheirBytes) {
  std::mt19937 random(kivo_fuzz::seed(4711));
  const std::string alphabet = "Success Failure0123456789-+ \n\t\0x";
  for (int round = 0; round < rounds(200000); ++round) {
    // Exactly the caller's 20 bytes, so that reading past them is caught by the sanitizer.
    auto buffer = std::make_unique<char[]>(kResponseHeaderBuffer);
    std::string text = round % 2 ? kivo_fuzz::mutateText(random, "Success 1234567\n", alphabet)
                                 : kivo_fuzz::randomText(random, alphabet, 24);
    text.resize(kResponseHeaderBuffer, static_cast<char>(random() % 256));
    std::memcpy(buffer.get(), text.data(), kResponseHeaderBuffer);
    int failure = -1;
    int length = -1;
    if (readResponseHeader(failure, length, buffer.get())) {
      ASSERT_GE(length, 1) << testing::PrintToString(text);
      ASSERT_LE(length, kMaxResponseBody) << testing::PrintToString(text);
      ASSERT_EQ(failure, std::memcmp(text.data(), "Success", 7) != 0);
    }
  }
  for (int round = 0; round < rounds(200000); ++round) {
    const int written = 1 + static_cast<int>(random() % kMaxResponseBody);
    char buffer[kResponseHeaderBuffer];
    writeResponseHeader(round % 2, written, buffer);
    int failure = -1;
    int length = -1;
    ASSERT_TRUE(readResponseHeader(failure, length, buffer));
    ASSERT_EQ(failure, round % 2);
    ASSERT_EQ(length, written);
  }
}

} // namespace
