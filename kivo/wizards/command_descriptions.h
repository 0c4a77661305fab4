// One readable line for each command of a template, as the Section Wizard's command tree shows
// it and its export writes it. Each starts from the command's stored form; a form that does not
// decode still gives a line, made from the form itself.
#pragma once

#include "kivo/command/expression.h"
#include "kivo/command/ordering.h"
#include "kivo/command/relationship_path.h"
#include "kivo/foundation/kivo_string.h"

[[nodiscard]] KivoString connectorCommandText(const KivoString &storedForm);
[[nodiscard]] KivoString fieldCommandText(const KivoString &storedForm);
// Also the line of a REPEAT's end.
[[nodiscard]] KivoString replicatorCommandText(const KivoString &storedForm);
// LIMIT, OMIT and OTHERWISE.
[[nodiscard]] KivoString stipulatorCommandText(const KivoString &storedForm);

// Parentheses are not shown; a negation is not described.
[[nodiscard]] KivoString conditionText(const GeneralPredicate &condition);
[[nodiscard]] KivoString operandText(const GeneralPrimary &operand);
// The first key only.
[[nodiscard]] KivoString sortKeysText(const Ordering &order);
// "." and the alias of each step; empty for an empty path.
[[nodiscard]] KivoString pathText(const KivoRelationshipPath &path);
