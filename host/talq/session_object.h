// The class served as "TALQCore.Session". A session keeps open every container it opened, and
// with it the login admitted there, for as long as it lives.
#pragma once

#include "host/talq/container.h"
#include "host/talq/server_object.h"

#include <memory>
#include <vector>

namespace host::talq {

class SessionObject : public TalqObject<TALQSession> {
public:
  HRESULT get_DataSourceTypes(TALQDataSourceTypes **types) override;
  HRESULT Open(BSTR locatorText, TALQArtifact **artifact) override;

private:
  void keep(const std::shared_ptr<Container> &container);

  std::vector<std::shared_ptr<Container>> kept_;
};

} // namespace host::talq
