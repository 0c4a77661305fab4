# The two commands a new user runs: `make demo` and `make test`. Everything else is a step of them.

MAKEFLAGS   += --no-print-directory
JOBS        ?= $(shell nproc)
BUILD_DIR   ?= build
ASAN_DIR    ?= build-asan
TSAN_DIR    ?= build-tsan
export CCACHE_BASEDIR  := $(CURDIR)
export CCACHE_DIR      ?= $(HOME)/.cache/kivo-ccache
export CCACHE_NOHASHDIR := true
export CCACHE_MAXSIZE  ?= 5G

CONFIGURE = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=$(2) -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
            -DCMAKE_C_COMPILER_LAUNCHER=ccache -DKIVO_TEST_JOBS=$(JOBS) $(3) >/dev/null

.PHONY: all setup setup-tests build build-asan build-tsan test test-plain test-asan test-tsan \
        demo bench format clean

all: build

setup:
	@scripts/setup

# The packages and the browser tests' driver, which only the tests need.
setup-tests:
	@scripts/setup --test-driver

build: setup-tests
	@$(call CONFIGURE,$(BUILD_DIR),RelWithDebInfo,)
	@cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan: setup
	@$(call CONFIGURE,$(ASAN_DIR),Debug,-DKIVO_SANITIZE=ON -DKIVO_BUILD_BENCH=OFF)
	@cmake --build $(ASAN_DIR) -j $(JOBS)

test-plain: build
	@cd $(BUILD_DIR) && ctest -j $(JOBS) --output-on-failure --no-tests=error

# Interoperability and browser tests run an outside program; they belong to the plain pass only.
test-asan: build-asan
	@cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j $(JOBS) --output-on-failure --no-tests=error -LE 'interop|browser'

# The user-interface thread tests and the save's deflating workers under ThreadSanitizer: only
# their test programs are built.
build-tsan: setup
	@$(call CONFIGURE,$(TSAN_DIR),Debug,-DKIVO_SANITIZE_THREAD=ON -DKIVO_BUILD_BENCH=OFF)
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target host_ui_tests host_docx_thread_tests

test-tsan: build-tsan
	@cd $(TSAN_DIR) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest -j $(JOBS) --output-on-failure --no-tests=error -R '^(UiThreadTest|ZipWriter)\.'

test: test-plain test-asan test-tsan

# What the demo runs: the host program (which brings the add-in library, the component servers
# and the home with its templates) and the Shop sample domain library with its data. The tests
# are left to `make test`.
DEMO_TARGETS = kivo Shop

# The demo shows the report, not the build's progress (kept in the build tree for a failure).
demo: setup
	@$(call CONFIGURE,$(BUILD_DIR),RelWithDebInfo,)
	@echo "demo: building the host program, the add-in and the sample domain library"
	@echo "demo: (the first build takes several minutes; its log is $(BUILD_DIR)/demo-build.log)"
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(DEMO_TARGETS) >$(BUILD_DIR)/demo-build.log 2>&1 || \
	  { tail -n 40 $(BUILD_DIR)/demo-build.log; echo "demo: the build failed; see $(BUILD_DIR)/demo-build.log"; exit 1; }
	@scripts/demo $(BUILD_DIR)

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b || exit 1; done

format:
	@git ls-files '*.h' '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR)
