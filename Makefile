# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
PRESET  ?= default
JOBS    ?= $(shell nproc)
ARGS    ?=
EXTRA_PACKAGES ?=

.PHONY: run test build deps configure bench clean asan-build test-asan fuzz-build fuzz test-locales soak reliability

deps:
	@bash tools/setup-deps.sh $(EXTRA_PACKAGES)

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/gongde $(ARGS)

# Window tests need a display: without one the suite runs under Xvfb when it is installed.
test: build
	cd $(BUILD) && $(CURDIR)/tools/with-display.sh ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./tools/run-bench.sh $(BUILD)

# A screenshot of every screen into docs/screenshots, played under Xvfb without a display.
.PHONY: gallery
gallery: build
	./tools/gallery --build $(BUILD)

clean:
	rm -rf $(BUILD)

# Reliability checks (docs/reliability.md): the suite under the sanitizers and under three
# locales, the fuzzers for a bounded time each, and the autoplay soak under the sanitizers.
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 30
SOAK_SECONDS ?= 900
SOAK_SEEDS   ?= 1 2 3
LOCALES      ?= de_DE.UTF-8 ar_SA.UTF-8 ja_JP.UTF-8
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Tests that open an OpenGL context: the GL driver is unloaded before the leak check and its
# one-time allocations show no library to suppress by, so these run without the leak check
# (memory errors and undefined behaviour still stop them).
GL_TESTS ?= UIPassDraw|GLRendererTest|WindowTest|GameRun\.Window|Gallery\.

asan-build: deps
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) $(CURDIR)/tools/with-display.sh \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200 -E '$(GL_TESTS)'
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1 \
	  $(CURDIR)/tools/with-display.sh ctest --output-on-failure -j $(JOBS) --timeout 1200 -R '$(GL_TESTS)'

fuzz-build: deps
	@bash tools/setup-deps.sh clang-14 libclang-rt-14-dev
	@cmake --preset fuzz >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	./tools/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The locales are compiled into the build folder: nothing is installed system-wide for them.
test-locales: build
	@bash tools/setup-deps.sh locales
	@bash tools/setup-locales.sh $(CURDIR)/$(BUILD)/locales $(LOCALES)
	cd $(BUILD) && $(CURDIR)/tools/with-display.sh bash -c 'set -e; for locale in $(LOCALES); do \
	  echo "== the suite under LC_ALL=$$locale"; \
	  LOCPATH=$(CURDIR)/$(BUILD)/locales LC_ALL=$$locale GONGDE_REQUIRE_LOCALES=1 \
	    ctest --output-on-failure -j $(JOBS) --timeout 600; \
	done'

soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build $(ASAN_BUILD) --target gongde -j $(JOBS)
	./tools/soak.sh $(ASAN_BUILD) $(SOAK_SECONDS) $(SOAK_SEEDS)

reliability: test-asan fuzz test-locales soak
