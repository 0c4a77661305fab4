// The query filter of a repository relationship: a tree of groups and terms that a REPEAT's
// condition writes into before the repository is asked for related objects. The command model
// sees only this interface; the repository layer owns the filters it hands out.
#pragma once

#include <string>

namespace host::talq {

// Group kinds: how the members of a group combine.
inline constexpr int kAndGroup = 0;
inline constexpr int kOrGroup = 1;

class QueryFilter {
public:
  virtual ~QueryFilter() = default;
  // A new, empty group inside this node; this node owns it.
  virtual QueryFilter *addGroup(int kind) = 0;
  // A term (attribute path, operator code, value text) restricting this node.
  virtual void addTerm(const std::string &name, int op, const std::string &value) = 0;
  // Takes a group that addGroup of this node returned out again and frees it.
  virtual void removeGroup(QueryFilter *group) = 0;
  // The filter as the repository's query text.
  virtual std::string getText() const = 0;
};

} // namespace host::talq
