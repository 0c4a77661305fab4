/*
 * Splits running time among named accounts, using a stack whose top is the account now being
 * charged. Each push, pop or switch adds the time since the last switch to the old top, then
 * starts a new interval, so an account's figure leaves out the time of accounts pushed above it.
 * resetAccounts begins a measurement, stopAccountClock charges the last open interval, and
 * reportAccounts then prints the table. All of them share one static state and take no lock.
 */
#include "kivo/foundation/platform/timing_accounts.h"

#include "kivo/foundation/platform/time_value.h"
#include "kivo/foundation/qx/qx_stack.h"
#include "kivo/foundation/qx/qx_table_map.h"
#include "kivo/foundation/text_utilities.h"

#include <iostream>

namespace {

constexpr std::uint32_t kAccountBuckets = 31;
constexpr int kNameWidth = 36;
constexpr int kSecondsWidth = 11;
constexpr int kPercentWidth = 7;

struct TimingAccounts {
  QX_TTableMap<KivoString, KivoTimeValue, kAccountBuckets> table{hashString};
  // The top points at a value of the table, which stays put while its name is bound.
  QX_TUnboundedStack<KivoTimeValue *> stack;
  KivoTimeValue startTime;
  KivoTimeValue endTime;
  KivoTimeValue lastSwitch;
  KivoString currentAccount;
};

TimingAccounts &accounts() {
  static TimingAccounts state;
  return state;
}

// Accounts are pushed and popped around steps done once per record: within the millisecond of
// the last switch the processor times of that switch stand, without a system call.
KivoTimeValue now(const TimingAccounts &state) {
  KivoTimeValue value;
  value.setToNow(state.lastSwitch);
  return value;
}

// The stack must not be empty, which callers check first. Moving lastSwitch is left to them: with
// it at 1000 ms and until at 1250, the top gains 250 ms.
void chargeTop(TimingAccounts &state, const KivoTimeValue &until) {
  *state.stack.Top() += until - state.lastSwitch;
}

KivoTimeValue *accountNamed(TimingAccounts &state, const KivoString &name) {
  if (KivoTimeValue *known = state.table.ValueOf(name))
    return known;
  // A new account starts at zero. The second lookup fetches the address of the value inside the
  // table, which is what the stack must hold for charges to reach the report.
  state.table.Bind(name, KivoTimeValue());
  return state.table.ValueOf(name);
}

void printLine(const KivoString &name, const KivoString &elapsed, const KivoString &elapsedShare,
               const KivoString &cpu, const KivoString &cpuShare) {
  printColumn(name, kNameWidth, false);
  printColumn(elapsed, kSecondsWidth, true);
  printColumn(elapsedShare, kPercentWidth, true);
  printColumn(cpu, kSecondsWidth, true);
  printColumn(cpuShare, kPercentWidth, true);
  std::cout << std::endl;
}

} // namespace

void resetAccounts() {
  TimingAccounts &state = accounts();
  state.table.Clear();
  // The stack is cleared along with the table because its entries point at the table's values.
  state.stack.Clear();
  // This takes a full reading, processor times included, since an earlier lastSwitch says nothing
  // about the new measurement.
  state.startTime.setToNow();
  state.lastSwitch = state.startTime;
  state.currentAccount.clear();
}

void pushAccount(const KivoString &name) {
  TimingAccounts &state = accounts();
  const KivoTimeValue time = now(state);
  if (!state.stack.IsEmpty())
    chargeTop(state, time);
  // The old top is charged before this line; moving lastSwitch first would make its interval zero.
  // With A pushed at 0 ms, B at 100 and a pop at 130, A has 100 and B 30, and A runs on.
  state.lastSwitch = time;
  state.stack.Push(accountNamed(state, name));
  if (name == state.currentAccount)
    std::cerr << "*** Timer Warning: (pushAccount). Pushed same account twice\n" << std::flush;
  state.currentAccount = name;
}

void popAccount() {
  TimingAccounts &state = accounts();
  const KivoTimeValue time = now(state);
  if (state.stack.IsEmpty()) {
    std::cerr << "*** Timer Error (popAccount). Stack is empty\n" << std::flush;
    return;
  }
  chargeTop(state, time);
  // After the last pop the stack is empty, and time until the next push goes to no account, though
  // it still counts in TOTAL.
  state.lastSwitch = time;
  state.stack.Pop();
  state.currentAccount.clear();
}

void switchAccount(const KivoString &name) {
  TimingAccounts &state = accounts();
  const KivoTimeValue time = now(state);
  // The top is replaced, so the depth stays the same; on an empty stack this acts as a push.
  if (!state.stack.IsEmpty()) {
    chargeTop(state, time);
    state.stack.Pop();
  }
  state.lastSwitch = time;
  state.stack.Push(accountNamed(state, name));
}

void stopAccountClock() {
  TimingAccounts &state = accounts();
  state.endTime.setToNow();
  // lastSwitch stays where it was, so another charge without a reset counts this interval again.
  if (!state.stack.IsEmpty())
    chargeTop(state, state.endTime);
}

void printColumn(const KivoString &text, int width, bool rightAligned) {
  if (!rightAligned)
    std::cout << text;
  // Longer text is not cut: a name of 40 characters in a column of 36 moves the rest of its line.
  if (text.length() < width)
    std::cout << std::string(static_cast<std::size_t>(width - text.length()), ' ');
  if (rightAligned)
    std::cout << text;
}

void reportAccounts() {
  TimingAccounts &state = accounts();
  // The total runs from the reset to this call. No account is charged here, so a running one shows
  // only what it had at its last charge.
  state.endTime.setToNow();
  const KivoTimeValue total = state.endTime - state.startTime;
  const float totalElapsed = static_cast<float>(total.getElapsedSeconds());
  const float totalCpu = total.getCpuSeconds();

  printLine("ACCOUNT", "ELAPSED", "(%)", "CPU", "(%)");
  // Rows come out in the table's bucket order, not sorted by name or time.
  for (std::uint32_t bucket = 0; bucket < state.table.NumberOfBuckets(); ++bucket) {
    for (std::uint32_t position = 0; position < state.table.BucketLength(bucket); ++position) {
      const KivoTimeValue &value = *state.table.ValueAt(bucket, position);
      printLine(*state.table.ItemAt(bucket, position), value.getElapsedText(),
                percentText(static_cast<float>(value.getElapsedSeconds()), totalElapsed),
                value.getCpuText(), percentText(value.getCpuSeconds(), totalCpu));
    }
  }
  printLine("TOTAL", total.getElapsedText(), "---", total.getCpuText(), "---");
  std::cout << std::flush;
}
