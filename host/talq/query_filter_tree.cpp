/*
 * Builds a filter as nested groups and terms and renders it as text on request. Each node owns its
 * members in the order they were added, and getText walks them recursively, so equal sequences of
 * calls give equal text.
 */
#include "host/talq/query_filter_tree.h"

#include "host/com/com_error.h"
#include "host/com/hresult.h"

#include <algorithm>

namespace host::talq {

// A member is a group or a term; a term keeps its text ready, since it never changes.
struct QueryFilterTree::Member {
  std::shared_ptr<QueryFilterTree> group;
  std::string term;
};

namespace {

std::string quoted(const std::string &value) {
  std::string out = "\"";
  for (const char c : value) {
    // Escaping the backslash as well as the quote keeps the end of the value unambiguous: a"b
    // becomes "a\"b".
    if (c == '"' || c == '\\')
      out += '\\';
    out += c;
  }
  return out + '"';
}

} // namespace

QueryFilterTree::QueryFilterTree(int kind) : kind(kind == kOrGroup ? kOrGroup : kAndGroup) {}

// Defined here because the header only declares Member, and destroying the vector of unique_ptr
// needs the complete type.
QueryFilterTree::~QueryFilterTree() = default;

// The plain pointer does not keep the group alive. After removeGroup or clear it is valid only
// while someone holds the pointer from addSharedGroup.
QueryFilter *QueryFilterTree::addGroup(int groupKind) { return addSharedGroup(groupKind).get(); }

std::shared_ptr<QueryFilterTree> QueryFilterTree::addSharedGroup(int groupKind) {
  auto member = std::make_unique<Member>();
  member->group = std::make_shared<QueryFilterTree>(groupKind);
  std::shared_ptr<QueryFilterTree> group = member->group;
  members.push_back(std::move(member));
  return group;
}

void QueryFilterTree::clear(int groupKind) {
  members.clear();
  kind = groupKind == kOrGroup ? kOrGroup : kAndGroup;
}

void QueryFilterTree::addTerm(const std::string &name, int op, const std::string &value) {
  auto member = std::make_unique<Member>();
  member->term = "term(" + name + "," + std::to_string(op) + "," + quoted(value) + ")";
  members.push_back(std::move(member));
}

void QueryFilterTree::removeGroup(QueryFilter *group) {
  // Looks at direct members only, not at nested groups. Terms have a null group, so without the
  // first test a null argument would match and erase a term.
  const auto found = std::find_if(members.begin(), members.end(), [group](const auto &member) {
    return member->group && member->group.get() == group;
  });
  if (found == members.end())
    throw com::ComError(com::E_INVALIDARG);
  members.erase(found);
}

std::string QueryFilterTree::getText() const {
  std::string text = kind == kOrGroup ? "or(" : "and(";
  bool first = true;
  for (const auto &member : members) {
    if (!first)
      text += ',';
    first = false;
    text += member->group ? member->group->getText() : member->term;
  }
  return text + ')';
}

} // namespace host::talq
