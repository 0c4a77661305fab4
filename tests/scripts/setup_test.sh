#!/usr/bin/env bash
# The browser tests' driver is installed for the tests only: `make demo` runs scripts/setup
# without --test-driver, which never calls npm nor writes into tests/browser; `make test` asks for
# it. Runs a copy of scripts/setup with an npm that only records its calls.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts" "$work/tree/tests/browser" "$work/bin"
cp "$root/scripts/setup" "$work/tree/scripts/setup"
echo '{"lockfileVersion": 3}' >"$work/tree/tests/browser/package-lock.json"
cat >"$work/bin/npm" <<'NPM'
#!/usr/bin/env bash
echo "npm $*" >>"$NPM_CALLS"
mkdir -p node_modules
NPM
chmod +x "$work/bin/npm"
export PATH="$work/bin:$PATH" NPM_CALLS="$work/npm-calls"

fail() { echo "FAIL: $*" >&2; exit 1; }

"$work/tree/scripts/setup" >"$work/out"
[[ ! -e "$work/npm-calls" ]] || fail "setup without --test-driver ran: $(cat "$work/npm-calls")"
[[ ! -e "$work/tree/tests/browser/node_modules" ]] || fail "setup wrote node_modules"
[[ ! -s "$work/out" ]] || fail "setup said: $(cat "$work/out")"

"$work/tree/scripts/setup" --test-driver >"$work/out"
[[ "$(cat "$work/npm-calls")" == "npm ci --no-audit --no-fund --loglevel=error" ]] ||
  fail "npm calls: $(cat "$work/npm-calls")"
[[ "$(cat "$work/out")" == "setup: installing the browser tests' driver" ]] || fail "said: $(cat "$work/out")"
cmp -s "$work/tree/tests/browser/package-lock.json" \
  "$work/tree/tests/browser/node_modules/.installed-lock.json" || fail "no mark of the installed lock"
# An unchanged lock installs nothing.
"$work/tree/scripts/setup" --test-driver >"$work/out"
[[ $(wc -l <"$work/npm-calls") -eq 1 ]] || fail "npm ran again: $(cat "$work/npm-calls")"

# Which make targets ask for the driver: the tests', never the demo's.
demo=$(make -n -C "$root" demo BUILD_DIR="$work/build")
grep -q '^scripts/setup$' <<<"$demo" || fail "make demo does not run scripts/setup: $demo"
! grep -q -- '--test-driver' <<<"$demo" || fail "make demo installs the test driver"
tests=$(make -n -C "$root" test-plain BUILD_DIR="$work/build")
grep -q '^scripts/setup --test-driver$' <<<"$tests" || fail "make test-plain skips the driver"
echo "setup_test: passed"
