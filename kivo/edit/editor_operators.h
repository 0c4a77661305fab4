// The editors' operator table: the condition grid's prompt marks, the eight comparison texts in
// the order of their relational operator codes (0 to 7), and "IS", the class test. The condition
// grid offers the texts from "=" on; the predicate editor maps them to codes and back.
#pragma once

#include <array>

inline constexpr const char *kPromptSetMark = "x";
inline constexpr const char *kPromptClearMark = "";
inline constexpr const char *kIsOperator = "IS";
// Indexed by the relational operator code.
inline constexpr std::array<const char *, 8> kComparisonOperators = {
    "=", "!=", "<", "<=", ">", ">=", "LIKE", "NOT LIKE"};
// What the condition grid's operator list holds, in order.
inline constexpr std::array<const char *, 9> kGridOperators = {"=",  "!=",   "<",        "<=", ">",
                                                               ">=", "LIKE", "NOT LIKE", "IS"};
