// Query filters as COM objects over the filter tree; a filter's text is read back into a tree
// when it is set, so that only texts the query can run are taken.
#include "host/talq/filter_query.h"
#include "host/talq/query_filter_tree.h"
#include "host/talq/server_objects.h"

namespace host::talq {

namespace {

// Adds the members of the node below the tree but ignores the node's own kind, so the caller must
// have set that on the tree first. The recursion goes as deep as the groups nest, which the parser
// has bounded.
void fill(QueryFilterTree &tree, const FilterNode &node) {
  for (const FilterNode &member : node.members) {
    if (member.isGroup)
      fill(*tree.addSharedGroup(member.orGroup ? kOrGroup : kAndGroup), member);
    else
      tree.addTerm(member.name, member.op, member.value);
  }
}

// Each object wraps one node of a filter tree and shares its ownership. A group object from
// AddGroup points at the same node the tree holds, so terms added through it show in the text of
// the whole filter.
class FilterObject : public TalqObject<TALQFilter> {
public:
  FilterObject(std::shared_ptr<QueryFilterTree> node, bool whole)
      : node_(std::move(node)), whole_(whole) {}

  HRESULT get_Text(BSTR *text) override {
    return member([&] { putText(text, node_->getText()); });
  }
  HRESULT put_Text(BSTR text) override {
    return member([&] {
      if (!whole_)
        failWith(E_INVALIDARG, "Only a whole filter takes a text, not one of its groups.");
      FilterNode parsed;
      // Parsing ends before the tree is cleared, so a bad text leaves the old filter as it was.
      try {
        parsed = parseFilterText(textOf(text));
      } catch (const StoreError &error) {
        failWith(E_INVALIDARG, error.what());
      }
      if (!parsed.isGroup)
        failWith(E_INVALIDARG, "A filter text is a group: \"and(...)\" or \"or(...)\".");
      node_->clear(parsed.orGroup ? kOrGroup : kAndGroup);
      fill(*node_, parsed);
    });
  }
  HRESULT AddGroup(LONG orGroup, TALQFilter **group) override {
    return member([&] {
      // The false marks an inner group, for which put_Text refuses a text.
      putObject(group, ComPtr<TALQFilter>(new FilterObject(
                           node_->addSharedGroup(orGroup != 0 ? kOrGroup : kAndGroup), false)));
    });
  }
  HRESULT AddTerm(BSTR name, LONG op, VARIANT value, IUnknown **term) override {
    return member([&] {
      node_->addTerm(textOf(name), static_cast<int>(op), variantText(value));
      if (term != nullptr)
        *term = nullptr;
    });
  }
  HRESULT RemoveGroup(TALQFilter *group) override {
    return member([&] {
      // The cast gives null both for a null argument and for a filter of another implementation,
      // so one test refuses both.
      auto *ours = dynamic_cast<FilterObject *>(group);
      if (ours == nullptr)
        failWith(E_INVALIDARG, "The group is not one of this filter's groups.");
      node_->removeGroup(ours->node_.get());
    });
  }

private:
  std::shared_ptr<QueryFilterTree> node_;
  bool whole_;
};

} // namespace

ComPtr<TALQFilter> makeFilter() {
  return ComPtr<TALQFilter>(new FilterObject(std::make_shared<QueryFilterTree>(), true));
}

// A null filter gives an empty text, which parseFilterText would refuse, so it has to be told
// apart before parsing.
std::string filterText(TALQFilter *filter) {
  if (filter == nullptr)
    return {};
  Bstr text;
  checkResult(filter->get_Text(text.put()), filter, TALQFilter::iid);
  return text.utf8();
}

} // namespace host::talq
