// OPEN of a repository class that exists only once the repository's top container is loaded:
// the decoder asks the repository layer for the container its first argument names, then looks
// the class up again.
#include "kivo/command/connector.h"
#include "kivo/command/repository_services.h"

#include "repository_domain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kivo_test::RepositoryDomain;

// Loading the container "db1" brings the class Late.
class ContainerServices : public KivoRepositoryServices {
public:
  bool getTALQTopContainer(const KivoDomain &domain, const KivoString &value) override {
    requests.push_back(domain.getName().str() + " " + value.str());
    if (value.str() != "db1")
      return false;
    RepositoryDomain &repository = RepositoryDomain::instance();
    if (!repository.findClassBody("Late")) {
      KivoClass late;
      repository.addClass(late, "Late", {}, QX_TUnboundedSequence<KivoClass>(), nullptr);
    }
    return true;
  }
  std::vector<std::string> requests;
};

TEST(ConnectorTopContainer, ClassIsLookedUpAgainAfterTheContainerLoads) {
  RepositoryDomain::instance();
  ContainerServices services;
  installRepositoryServices(&services);
  const struct {
    const char *stored;
    int code;
    const char *request; // null: none made
  } cases[] = {
      // A single argument, without ',', makes no attempt.
      {"C:Open:Repo:Late:Db=^Sdb1", 63, nullptr},
      {"C:Open:Repo:Late:Db=^Sdb2,More=x", 63, "Repo db2"},
      {"C:Open:Repo:Late:Db=,More=x", 63, nullptr},
      {"C:Open:Repo:Late:Db^Sdb1,More=x", 63, nullptr},
      // The value must read as a constant.
      {"C:Open:Repo:Late:Db=db1,More=x", 63, nullptr},
      {"C:Open:Repo:Late:Db=^Sdb1,More=x", 0, "Repo db1"},
  };
  for (const auto &c : cases) {
    services.requests.clear();
    KivoStatus status;
    const Connector open(status, c.stored);
    EXPECT_EQ(status.getCode(), c.code) << c.stored << ": " << status.getMessage();
    EXPECT_EQ(services.requests,
              c.request ? std::vector<std::string>{c.request} : std::vector<std::string>{})
        << c.stored;
    if (c.code == 0) {
      EXPECT_EQ(open.getClass().getName().str(), "Late");
      EXPECT_EQ(open.encode(status).str(), "C:Open:Repo:Late:");
    }
  }
  installRepositoryServices(nullptr);
}

} // namespace
