// Timing accounts: where the time of one generation goes. The generator resets the accounts,
// charges its phases and costlier steps to named accounts through a stack, and prints the table
// of all accounts on standard output at the end. One program-wide set, used from one thread.
#pragma once

#include "kivo/foundation/kivo_string.h"

// Empties the accounts and the stack and starts the clock.
void resetAccounts();
// Charges the time since the last switch to the top account, then makes the named one the top.
// Pushing the name of the latest push again warns on standard error, and pushes anyway.
void pushAccount(const KivoString &name);
// Charges the top account and removes it; an empty stack is an error on standard error.
void popAccount();
// Charges and removes the top account, then pushes the named one, without a warning.
void switchAccount(const KivoString &name);
// Charges the top account up to now and leaves the stack as it is.
void stopAccountClock();
// The table of every account on standard output: elapsed and processor seconds with their
// shares of the total since the reset.
void reportAccounts();
// One cell of the report, padded to the width; a longer text is written whole.
void printColumn(const KivoString &text, int width, bool rightAligned);
