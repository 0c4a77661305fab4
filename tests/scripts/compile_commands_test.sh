#!/usr/bin/env bash
# scripts/check-compile-commands over the compile database of a small project that the build's own
# target functions make: a shared library and a test program in batches, the program given exports
# and a definition after it was made. Their sources' entries pass; an entry that lost or changed a
# flag, or that is not there, fails it with what differs.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/tree/host" "$work/tree/tests"
cat >"$work/tree/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Planted CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
find_package(GTest REQUIRED)
include($root/cmake/KivoTargets.cmake)
add_library(kivo_test_support INTERFACE)
host_library(planted_host DIRS host)
kivo_test_program(planted_tests DIRS tests DEPENDS planted_host)
set_target_properties(planted_tests PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(planted_tests PRIVATE PLANTED_LATER=1)
CMAKE
for source in host/first.cpp host/second.cpp tests/first_test.cpp tests/second_test.cpp; do
  echo "int planted_$(basename "$source" .cpp)();" >"$work/tree/$source"
done
cmake -S "$work/tree" -B "$work/build" >/dev/null
database=$work/build/compile_commands.json
cp "$database" "$work/database"

check() { "$root/scripts/check-compile-commands" "$work/build" >"$work/out" 2>&1; }

check || fail "the companions' entries differ from their batches': $(cat "$work/out")"
grep -q "compile commands: clean" "$work/out" || fail "a clean check said: $(cat "$work/out")"
test_entry=$(grep planted_tests_sources.dir/tests/first_test.cpp.o "$database")
for flag in -DGTEST_HAS_PTHREAD=1 -Dplanted_tests_EXPORTS -DPLANTED_LATER=1 -fPIE; do
  [[ " $test_entry " == *" $flag "* ]] || fail "the test source's entry lacks $flag: $test_entry"
done
host_entry=$(grep planted_host_sources.dir/host/first.cpp.o "$database")
for flag in -Dplanted_host_EXPORTS -fPIC; do
  [[ " $host_entry " == *" $flag "* ]] || fail "the library source's entry lacks $flag: $host_entry"
done

# damage SED EXPECTED: the check fails on the database edited by SED, saying EXPECTED.
damage() {
  cp "$work/database" "$database"
  sed -i "$1" "$database"
  if check; then fail "a database edited by '$1' passed"; fi
  grep -qF -- "$2" "$work/out" || fail "'$1' was told as: $(cat "$work/out")"
  grep -q "1 source(s) whose entry is not compiled as its batch is" "$work/out" ||
    fail "'$1' was counted as: $(cat "$work/out")"
}
first_test='planted_tests_sources.dir\/tests\/first_test.cpp.o'
first_host='planted_host_sources.dir\/host\/first.cpp.o'
damage "/$first_test/s/ -DGTEST_HAS_PTHREAD=1//" \
  "planted_tests: $work/tree/tests/first_test.cpp lacks [ -DGTEST_HAS_PTHREAD=1 ] and adds [ ]"
damage "/$first_test/s/-fPIE/-fPIC/" "first_test.cpp lacks [ -fPIE ] and adds [ -fPIC ]"
damage "/$first_host/s/ -Dplanted_host_EXPORTS//" \
  "planted_host: $work/tree/host/first.cpp lacks [ -Dplanted_host_EXPORTS ] and adds [ ]"
damage "/$first_test/s/-I\([^ ]*\) -I\([^ ]*\)/-I\2 -I\1/" \
  "first_test.cpp includes from -I$work/tree/tests -I$work/tree instead of -I$work/tree -I$work/tree/tests"
damage "s/$first_test/planted_tests_elsewhere.dir\/first_test.cpp.o/" \
  "planted_tests: $work/tree/tests/first_test.cpp has no entry of its own"
