// QueryFilterTree: the repository layer's query filter, kept as a tree whose text is
// deterministic: a group is "and(...)" or "or(...)" over its members in the order they were
// added, a term is "term(name,op,\"value\")" with '"' and '\' in the value escaped by '\'.
// Groups are shared, so that a handle to a group taken out of the tree stays valid (detached).
#pragma once

#include "host/talq/interfaces/query_filter.h"

#include <memory>
#include <vector>

namespace host::talq {

class QueryFilterTree : public QueryFilter {
public:
  explicit QueryFilterTree(int kind = kAndGroup);
  ~QueryFilterTree() override;

  QueryFilter *addGroup(int kind) override;
  std::shared_ptr<QueryFilterTree> addSharedGroup(int kind);
  void addTerm(const std::string &name, int op, const std::string &value) override;
  // A group this node does not hold raises E_INVALIDARG.
  void removeGroup(QueryFilter *group) override;
  std::string getText() const override;

  bool isEmpty() const { return members.empty(); }
  // Drops every member and makes this node a group of the kind.
  void clear(int kind);

private:
  struct Member;
  int kind;
  std::vector<std::unique_ptr<Member>> members;
};

} // namespace host::talq
