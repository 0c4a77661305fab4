/*
 * Reads filter text into a tree of FilterNode and compiles such a tree into a SQL condition. The
 * parser goes through the text once by recursive descent and checks form only; the compiler then
 * walks the tree depth first and rejects unknown operators and misplaced names. While it writes
 * the SQL it collects the parameter values, so text and values belong together and must be bound
 * as a pair. Compared values pass through storedValueFromText, to meet the stored ones in the same
 * form.
 */
#include "host/talq/filter_query.h"

#include "host/com/bstr.h"
#include "host/com/variant_date.h"
#include "host/talq/stored_dates.h"

#include <cstdlib>

namespace host::talq {

namespace {

// Bounds the recursion of the parser and of the code that later walks a parsed tree. The outermost
// node has depth 0, so 64 nested groups can still hold a term at depth 64; a member of a 65th
// group would be at depth 65 and fails.
constexpr int kMaximumDepth = 64;

// The only moving state is at_, which never passes the end of the text, so substr at that offset
// cannot throw. Blanks are not skipped: "and( term(" is an error.
class FilterParser {
public:
  explicit FilterParser(std::string_view text) : text_(text) {}

  FilterNode parseWhole() {
    FilterNode node = parseNode(0);
    if (at_ != text_.size())
      fail("text after the filter");
    return node;
  }

private:
  [[noreturn]] void fail(std::string_view what) const {
    throw StoreError("The filter text is not valid at offset " + std::to_string(at_) + ": " +
                     std::string(what) + ".");
  }
  // Moves on only when the word matches, so the alternatives can be tried one after the other from
  // the same place.
  bool take(std::string_view word) {
    if (text_.substr(at_, word.size()) != word)
      return false;
    at_ += word.size();
    return true;
  }
  void expect(char c) {
    if (at_ >= text_.size() || text_[at_] != c)
      fail(std::string("'") + c + "' expected");
    ++at_;
  }

  FilterNode parseNode(int depth) {
    if (depth > kMaximumDepth)
      fail("groups nested too deep");
    FilterNode node;
    if (take("term(")) {
      node.isGroup = false;
      // The name runs to the next comma, which may belong to a later term: in
      // "and(term(A),term(B,0,..." it would be "A),term(B". The check for brackets and quotes
      // catches that. An empty name passes, as the kind test needs it.
      const std::size_t comma = text_.find(',', at_);
      if (comma == std::string_view::npos)
        fail("',' expected");
      node.name = std::string(text_.substr(at_, comma - at_));
      if (node.name.find_first_of("()\"") != std::string::npos)
        fail("a term name holds '(', ')' or '\"'");
      at_ = comma + 1;
      node.op = parseOperator();
      expect(',');
      node.value = parseQuoted();
      expect(')');
      return node;
    }
    if (take("and("))
      node.orGroup = false;
    else if (take("or("))
      node.orGroup = true;
    else
      fail("\"and(\", \"or(\" or \"term(\" expected");
    if (take(")"))
      return node;
    for (;;) {
      node.members.push_back(parseNode(depth + 1));
      if (take(")"))
        return node;
      expect(',');
    }
  }

  int parseOperator() {
    int op = 0;
    const std::size_t start = at_;
    // Four digits at most keep the number below 10000, so it cannot overflow; a fifth digit is
    // left standing and fails as a missing comma.
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 4)
      op = op * 10 + (text_[at_++] - '0');
    if (at_ == start)
      fail("an operator number expected");
    return op;
  }

  std::string parseQuoted() {
    expect('"');
    std::string value;
    while (at_ < text_.size() && text_[at_] != '"') {
      // The character after a backslash is taken as it stands, so \" gives a quote and \n the
      // letter n. A backslash at the very end leaves the loop, and the missing quote is then
      // reported.
      if (text_[at_] == '\\') {
        if (++at_ >= text_.size())
          break;
      }
      value += text_[at_++];
    }
    expect('"');
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

bool isTrueText(const std::string &text) {
  return text == "T" || text == "TRUE" || text == "True" || text == "true" || text == "1" ||
         text == "-1";
}
bool isFalseText(const std::string &text) {
  return text == "F" || text == "FALSE" || text == "False" || text == "false" || text == "0";
}

// Serves one filter, since numbers and parameters only grow. It keeps a reference to the lookup,
// which must outlive it.
class Compiler {
public:
  Compiler(const ValueTypeLookup &valueTypeOf, int firstParameter)
      : valueTypeOf_(valueTypeOf), next_(firstParameter) {}

  std::string node(const FilterNode &filter) {
    if (!filter.isGroup)
      return term(filter);
    // "()" would be no valid SQL, so an empty group becomes its neutral value: an empty "and" lets
    // every candidate through, an empty "or" none.
    if (filter.members.empty())
      return filter.orGroup ? "0" : "1";
    std::string sql = "(";
    for (std::size_t i = 0; i < filter.members.size(); ++i) {
      if (i > 0)
        sql += filter.orGroup ? " OR " : " AND ";
      sql += node(filter.members[i]);
    }
    return sql + ")";
  }

  std::vector<SqlValue> parameters;

private:
  std::string parameter(SqlValue value) {
    // The value at index i always has the number firstParameter + i; pushing and counting must
    // stay together.
    parameters.push_back(std::move(value));
    return "?" + std::to_string(next_++);
  }
  std::string textParameter(const std::string &text) {
    SqlValue value;
    value.kind = SqlValue::Text;
    value.text = text;
    return parameter(std::move(value));
  }

  std::string term(const FilterNode &filter) {
    if (filter.op == kKindOfOperator) {
      if (!filter.name.empty())
        throw StoreError("A class test of the filter names an attribute (\"" + filter.name +
                         "\").");
      // Starts from the named type and adds its subtypes level by level, so an artifact of a
      // derived type passes too. UNION drops rows already found, which ends the recursion even if
      // the parent links form a loop. An unknown class name gives an empty set.
      return "a.type IN (WITH RECURSIVE kinds(id) AS (SELECT id FROM artifact_types WHERE name "
             "= " +
             textParameter(filter.value) +
             " UNION SELECT t.id FROM artifact_types t JOIN kinds k ON t.parent_type = k.id) "
             "SELECT id FROM kinds)";
    }
    if (filter.name.empty())
      throw StoreError("A term of the filter names no attribute.");
    // Every step before the last is a unary relationship followed from the candidate.
    std::string artifact = "a.id";
    std::string path = filter.name;
    std::size_t dot;
    int alias = 0;
    // For "Owner.Name" the loop runs once: r1 finds the target of "Owner" from a.id, and "Name" is
    // left as the attribute to read there. Each step wraps the one before it, so it needs an alias
    // of its own. With several targets the one of lowest position counts.
    while ((dot = path.find('.')) != std::string::npos) {
      const std::string step = path.substr(0, dot);
      path.erase(0, dot + 1);
      const std::string r = "r" + std::to_string(++alias);
      artifact = "(SELECT " + r + ".target FROM relations " + r + " WHERE " + r +
                 ".source = " + artifact + " AND " + r + ".name = " + textParameter(step) +
                 " ORDER BY " + r + ".position LIMIT 1)";
    }
    // Without such an attribute, or with a broken path, this is null, so neither " = " nor " <> "
    // holds for the candidate.
    const std::string value =
        "(SELECT v.value FROM attribute_values v WHERE v.artifact = " + artifact +
        " AND v.name = " + textParameter(path) + ")";
    // The type is looked up by the last step's name alone, without the artifact type the path
    // leads to.
    const std::string valueType = valueTypeOf_(path);
    static const char *const comparisons[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
    switch (filter.op) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // The operator code is the index into the table, so the order there must follow the codes.
      return value + comparisons[filter.op] +
             parameter(storedValueFromText(valueType, filter.value));
    case 6:
    case 7:
      // talq_matches is no built-in SQLite function; the connection that runs the condition must
      // have it registered.
      return "talq_matches(" + value + ", " + textParameter(filter.value) +
             (filter.op == 6 ? ") = 1" : ") = 0");
    case kInOperator:
      return value + " IN (" + inList(valueType, filter.value) + ")";
    default:
      throw StoreError("The filter uses the unknown operator " + std::to_string(filter.op) + ".");
    }
  }

  // The items of an IN term are written one after the other, separated by ", ".
  std::string inList(const std::string &valueType, const std::string &items) {
    // "a, b" with next number 5 gives "?5, ?6". The last item is cut with an oversized count,
    // which substr limits to the rest. An empty text still gives one item, so the list is never
    // empty.
    std::string sql;
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = items.find(", ", start);
      if (!sql.empty())
        sql += ", ";
      sql += parameter(storedValueFromText(valueType, items.substr(start, end - start)));
      if (end == std::string::npos)
        return sql;
      start = end + 2;
    }
  }

  const ValueTypeLookup &valueTypeOf_;
  int next_;
};

} // namespace

FilterNode parseFilterText(std::string_view text) { return FilterParser(text).parseWhole(); }

SqlCondition compileFilter(const FilterNode &filter, const ValueTypeLookup &valueTypeOf,
                           int firstParameter) {
  Compiler compiler(valueTypeOf, firstParameter);
  SqlCondition condition;
  condition.sql = compiler.node(filter);
  condition.parameters = std::move(compiler.parameters);
  return condition;
}

SqlValue storedValueFromText(const std::string &valueType, const std::string &text) {
  SqlValue value;
  if (valueType == "number") {
    char *end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "12" gives 12.0, while "12 kg" stops early and stays null.
    // An empty text needs its own test because strtod would also stop at its end.
    if (!text.empty() && end == text.c_str() + text.size()) {
      value.kind = SqlValue::Real;
      value.real = number;
    }
  } else if (valueType == "boolean") {
    if (isTrueText(text) || isFalseText(text)) {
      value.kind = SqlValue::Integer;
      value.integer = isTrueText(text) ? 1 : 0;
    }
  } else if (valueType == "date") {
    if (auto date = host::com::dateFromText(host::com::utf16FromUtf8(text))) {
      value.kind = SqlValue::Text;
      value.text = storedDateText(*date);
    }
  } else {
    value.kind = SqlValue::Text;
    value.text = text;
  }
  return value;
}

} // namespace host::talq
