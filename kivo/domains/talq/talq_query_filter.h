// The command model's query filter over a repository relationship's filter: the groups and
// terms that a REPEAT condition writes go straight into the repository's filter, whose text the
// relationship query then carries.
#pragma once

#include "host/com/com_ptr.h"
#include "host/talq/interfaces/query_filter.h"
#include "host/talq/interfaces/talq_interfaces.h"

#include <memory>
#include <vector>

class TALQQueryFilter : public host::talq::QueryFilter {
public:
  explicit TALQQueryFilter(host::com::ComPtr<host::talq::TALQFilter> filter);

  QueryFilter *addGroup(int kind) override;
  void addTerm(const std::string &name, int op, const std::string &value) override;
  void removeGroup(QueryFilter *group) override;
  std::string getText() const override;

private:
  host::com::ComPtr<host::talq::TALQFilter> filter;
  std::vector<std::unique_ptr<TALQQueryFilter>> groups;
};
