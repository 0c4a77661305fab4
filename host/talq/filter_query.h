// A query filter's text read back into its tree, and the tree turned into a SQL condition over
// the candidate artifact "a". Names, class names and values become bound parameters only; the
// SQL text is made of fixed pieces.
#pragma once

#include "host/talq/sqlite_statement.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::talq {

inline constexpr int kInOperator = 10;
inline constexpr int kKindOfOperator = 12;

struct FilterNode {
  bool isGroup = true;
  bool orGroup = false;
  std::vector<FilterNode> members;
  // A term: an attribute path ("Status", "Owner.Name") or empty for the kind test.
  std::string name;
  int op = 0;
  std::string value;
};

// Raises StoreError naming the offset of the first fault. Groups nest at most 64 deep.
FilterNode parseFilterText(std::string_view text);

struct SqlCondition {
  std::string sql;
  std::vector<SqlValue> parameters; // numbered from the first one given to compileFilter
};

// The value type ("text", "number", "date", "boolean") of an attribute name; empty when
// unknown, which compares as text.
using ValueTypeLookup = std::function<std::string(const std::string &attribute)>;

// Raises StoreError for an operator it does not know or a kind test with a name.
SqlCondition compileFilter(const FilterNode &filter, const ValueTypeLookup &valueTypeOf,
                           int firstParameter);

// The stored form of a value of the type, from the text a template compares it with; a text
// that is no value of the type gives null, which nothing equals.
SqlValue storedValueFromText(const std::string &valueType, const std::string &text);

} // namespace host::talq
