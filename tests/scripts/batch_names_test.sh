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
