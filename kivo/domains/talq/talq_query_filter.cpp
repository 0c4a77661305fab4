/*
 * Mirrors the repository's filter tree: each group added there gets a wrapper here, owned by its
 * parent. A pointer from addGroup stays valid until that group or one above it is removed or
 * destroyed.
 */
#include "kivo/domains/talq/talq_query_filter.h"

#include "kivo/domains/talq/talq_conversions.h"

#include <algorithm>

using namespace host::com;
using namespace host::talq;

TALQQueryFilter::TALQQueryFilter(ComPtr<TALQFilter> filter) : filter(std::move(filter)) {}

QueryFilter *TALQQueryFilter::addGroup(int kind) {
  ComPtr<TALQFilter> group;
  checkTALQ(filter->AddGroup(kind == kOrGroup ? 1 : 0, group.put()), filter.get());
  if (!group)
    raiseComError(E_POINTER);
  // The vector holds pointers, so its growth does not move wrappers already handed out.
  groups.push_back(std::make_unique<TALQQueryFilter>(group));
  return groups.back().get();
}

void TALQQueryFilter::addTerm(const std::string &name, int op, const std::string &value) {
  ComPtr<IUnknown> term;
  checkTALQ(filter->AddTerm(kivoStringToBstr(KivoString(name)).get(), op,
                            Variant(kivoStringToBstr(KivoString(value))), term.put()),
            filter.get());
}

void TALQQueryFilter::removeGroup(QueryFilter *group) {
  const auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto &held) { return held.get() == group; });
  // Only direct children are searched; another group's child is ignored.
  if (found == groups.end())
    return;
  // The repository goes first: if this throws, the wrapper remains and both sides still match.
  checkTALQ(filter->RemoveGroup((*found)->filter.get()), filter.get());
  groups.erase(found);
}

std::string TALQQueryFilter::getText() const {
  Bstr text;
  checkTALQ(filter->get_Text(text.put()), filter.get());
  return bstrToKivoString(text.get()).str();
}
