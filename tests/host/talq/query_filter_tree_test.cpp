/*
 * Checks the text a filter tree writes of its nested groups and terms, and that a tree removes
 * only groups of its own.
 */
#include "host/talq/query_filter_tree.h"

#include "host/com/com_error.h"
#include "host/com/hresult.h"

#include <gtest/gtest.h>

namespace {

using host::talq::QueryFilterTree;

TEST(QueryFilterTree, TextFollowsTheTreeInOrder) {
  QueryFilterTree filter;
  EXPECT_EQ(filter.getText(), "and()");
  host::talq::QueryFilter *either = filter.addGroup(host::talq::kOrGroup);
  either->addTerm("Name", 6, "^.*a\"b\\c.*$");
  either->addGroup(host::talq::kAndGroup)->addTerm("Parent.Size", 4, "3");
  filter.addTerm("", 12, "File");
  // Quotes and backslashes in a value are escaped, so a"b\c is written a\"b\\c; an empty name
  // leaves its place before the comma empty.
  EXPECT_EQ(filter.getText(), "and(or(term(Name,6,\"^.*a\\\"b\\\\c.*$\"),and(term(Parent.Size,4,"
                              "\"3\"))),term(,12,\"File\"))");
  // The nested group goes with it.
  filter.removeGroup(either);
  EXPECT_EQ(filter.getText(), "and(term(,12,\"File\"))");
}

TEST(QueryFilterTree, RemovingAForeignGroupRaises) {
  QueryFilterTree filter;
  QueryFilterTree other;
  host::talq::QueryFilter *group = other.addGroup(host::talq::kAndGroup);
  try {
    filter.removeGroup(group);
    FAIL() << "no error raised";
  } catch (const host::com::ComError &error) {
    EXPECT_EQ(error.Error(), host::com::E_INVALIDARG);
  }
  // The refused removal leaves the owning tree unchanged.
  EXPECT_EQ(other.getText(), "and(and())");
}

} // namespace
