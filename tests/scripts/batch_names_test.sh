#!/usr/bin/env bash
# scripts/check-batch-names over batches that the build's own batch cut made of planted sources:
# two functions of one name kept to themselves in one batch fail it, and names that a batch does
# not overload pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# plant SIZE: a project of the sources in $work/tree/lib, cut in batches of SIZE.
plant() {
  cat >"$work/tree/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Planted NONE)
set(KIVO_BATCH_SIZE $1)
include($root/cmake/KivoBatches.cmake)
file(GLOB sources \${PROJECT_SOURCE_DIR}/lib/*.cpp)
kivo_batches(compiled planted \${sources})
CMAKE
  rm -rf "$work/build"
  cmake -S "$work/tree" -B "$work/build" >/dev/null
}

check() { "$root/scripts/check-batch-names" "$work/build" "$work/tree" >"$work/out" 2>&1; }

mkdir -p "$work/tree/lib"
cat >"$work/tree/lib/a_helpers.cpp" <<'CPP'
#include <string>
namespace kivo {
static void helper(int value) { (void)value; }
struct Counter { void count(); };
void Counter::count() { helper(1); }
} // namespace kivo
CPP
cat >"$work/tree/lib/b_helpers.cpp" <<'CPP'
/* helper(double) below is this source's own. */
namespace kivo {
namespace {
const char *kText = "static void helper(char) {";
void helper(double value) { (void)value; }
} // namespace
void shout() { helper(2.0); }
} // namespace kivo
CPP
cat >"$work/tree/lib/c_other.cpp" <<'CPP'
namespace other {
namespace {
void helper(double value) { (void)value; }
struct Shape { static int helper(); };
} // namespace
} // namespace other
namespace kivo {
void run() {
  static int calls = 0;
  ++calls;
}
TEST(Planted, Run) {}
} // namespace kivo
CPP

plant 8
if check; then fail "a planted clash passed: $(cat "$work/out")"; fi
grep -q "kivo::helper() is kept to itself by more than one source: lib/a_helpers.cpp lib/b_helpers.cpp" \
  "$work/out" || fail "the clash was told as: $(cat "$work/out")"
[[ $(grep -c "is kept to itself" "$work/out") -eq 1 ]] || fail "more than the clash: $(cat "$work/out")"

# In batches of one source each, the two helpers never meet.
plant 1
check || fail "sources compiled alone failed: $(cat "$work/out")"
grep -q "each source compiles alone" "$work/out" || fail "a build without batches: $(cat "$work/out")"

# In batches of two, a_helpers and b_helpers still meet; with b_helpers renamed, nothing does.
plant 2
if check; then fail "a clash in a batch of two passed"; fi
sed -i 's/helper(/own_helper(/g' "$work/tree/lib/b_helpers.cpp"
check || fail "a batch without a clash failed: $(cat "$work/out")"
grep -q "batch names: clean" "$work/out" || fail "a clean check said: $(cat "$work/out")"

# fails_with TEXT...: the check fails, saying each TEXT and nothing more.
fails_with() {
  if check; then fail "a batch that binds otherwise passed: $(cat "$work/out")"; fi
  for text in "$@"; do
    grep -qF -- "$text" "$work/out" || fail "expected '$text', was told: $(cat "$work/out")"
  done
  [[ $(grep -c "^batch " "$work/out") -eq $# ]] || fail "more than expected: $(cat "$work/out")"
}

# A function kept to itself in one source and given to all by a later one of its batch: the later
# source's call of report(2) binds to report(int) in the batch. The other way round, the earlier
# function is declared in a header that the later source may include alone, and a function of
# another namespace is not seen.
rm -f "$work/tree/lib/"*.cpp
cat >"$work/tree/lib/d_internal.cpp" <<'CPP'
namespace kivo {
namespace {
void report(int code) { (void)code; }
} // namespace
void logCode() { report(1); }
} // namespace kivo
CPP
cat >"$work/tree/lib/e_external.cpp" <<'CPP'
namespace kivo {
void report(double value) { (void)value; }
void run() { report(2); }
void total(int value) { (void)value; }
namespace other {
static void report(char value) { (void)value; }
} // namespace other
} // namespace kivo
CPP
cat >"$work/tree/lib/f_internal_after.cpp" <<'CPP'
namespace kivo {
static void total(double value) { (void)value; }
void sum() { total(1.0); }
} // namespace kivo
CPP
plant 8
fails_with "batch planted:lib_0: kivo::report() that lib/d_internal.cpp keeps to itself overloads the one lib/e_external.cpp gives all, which its calls may then miss"
sed -i 's/report(/own_report(/g' "$work/tree/lib/d_internal.cpp"
check || fail "a batch without a shared name failed: $(cat "$work/out")"

# A file-scope `using namespace` in one source reaches the later sources of its batch: show(2)
# binds to its own show(double) alone and to fancy::show(int) in the batch, and in the inner
# namespace the directive's show(int) hides the global show(double) of a header.
rm -f "$work/tree/lib/"*.cpp
cat >"$work/tree/lib/fancy.h" <<'CPP'
namespace app::fancy {
void show(int code);
struct Frame {};
} // namespace app::fancy
CPP
cat >"$work/tree/lib/plain.h" <<'CPP'
void show(double value);
CPP
cat >"$work/tree/lib/g_directive.cpp" <<'CPP'
#include "fancy.h"
using namespace app::fancy;
void first() { show(1); }
CPP
cat >"$work/tree/lib/h_nested_directive.cpp" <<'CPP'
#include "fancy.h"
namespace app {
using namespace fancy;
} // namespace app
CPP
cat >"$work/tree/lib/i_later.cpp" <<'CPP'
namespace {
void show(double value) { (void)value; }
} // namespace
void second() { show(2); }
CPP
cat >"$work/tree/lib/j_inner.cpp" <<'CPP'
#include "plain.h"
namespace app::cmd {
void third() { show(3); }
} // namespace app::cmd
CPP
plant 8
fails_with \
  "batch planted:lib_0: lib/i_later.cpp binds show to show of lib/i_later.cpp alone, and to app::fancy::show as well after lib/g_directive.cpp's using namespace app::fancy" \
  "batch planted:lib_0: lib/j_inner.cpp binds show to show of lib/plain.h alone, and to app::fancy::show as well after lib/g_directive.cpp's using namespace app::fancy" \
  "batch planted:lib_0: lib/j_inner.cpp binds show to show of lib/plain.h alone, and to app::fancy::show as well after lib/h_nested_directive.cpp's using namespace app::fancy"

# What the directive cannot change passes: a later source that has the directive itself, that
# binds the name nearer than where the directive puts its names, or that qualifies it.
find "$work/tree/lib" -name '*.cpp' ! -name h_nested_directive.cpp -delete
cat >"$work/tree/lib/g_directive.cpp" <<'CPP'
#include "fancy.h"
using namespace app::fancy;
CPP
cat >"$work/tree/lib/i_own_directive.cpp" <<'CPP'
using namespace app::fancy;
static void show(double value) { (void)value; }
void second() { show(2); }
CPP
cat >"$work/tree/lib/j_nearer.cpp" <<'CPP'
#include "plain.h"
namespace app::cmd {
void show(double value);
void third() { show(3); }
} // namespace app::cmd
CPP
cat >"$work/tree/lib/k_qualified.cpp" <<'CPP'
#include "plain.h"
void fourth() { ::show(4); }
CPP
plant 8
check || fail "directives that change no binding failed: $(cat "$work/out")"

# Nor does a directive reach outside the namespace it is written in (h_nested_directive's, as
# above), or out of a function.
find "$work/tree/lib" -name '*.cpp' ! -name h_nested_directive.cpp -delete
cat >"$work/tree/lib/g_in_function.cpp" <<'CPP'
#include "fancy.h"
void first() {
  using namespace app::fancy;
  show(1);
}
CPP
cat >"$work/tree/lib/m_outside.cpp" <<'CPP'
void show(double value);
namespace other {
void fifth() { show(5); }
} // namespace other
void sixth() { show(6); }
CPP
plant 8
check || fail "directives that reach no later source failed: $(cat "$work/out")"
