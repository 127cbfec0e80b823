# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
PRESET  ?= default
JOBS    ?= $(shell nproc)
ARGS    ?=
EXTRA_PACKAGES ?=
# WERROR=1 (CI sets it) stops the desktop build at its first compiler warning.
WERROR  ?=

.PHONY: run test build deps test-deps bench-deps configure build-tests build-bench bench clean asan-build test-asan fuzz-build fuzz test-locales soak reliability

# Each command installs what it needs and no more: the game's packages for run, the suite's
# (Xvfb, the JVM, locale sources...) for test, Google Benchmark for bench.
deps:
	@bash tools/setup-deps.sh $(EXTRA_PACKAGES)
test-deps:
	@bash tools/setup-deps.sh --test $(EXTRA_PACKAGES)
bench-deps:
	@bash tools/setup-deps.sh --bench $(EXTRA_PACKAGES)

# Configured again by each build so that packages installed since are found.
CONFIGURE = cmake --preset $(PRESET) -B $(BUILD) -DGONGDE_WERROR=$(if $(WERROR),ON,OFF) >/dev/null

configure: deps
	@$(CONFIGURE)

# The game alone; the tests and benchmarks are built by the commands that run them.
build: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target gongde

build-tests: test-deps
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target tests

build-bench: bench-deps
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks

run: build
	./$(BUILD)/gongde $(ARGS)

# Window tests need a display: without one the suite runs under Xvfb. The locale tests read the
# locales compiled into the build folder. The summary at the end names every test that was
# skipped or could not be built, and why.
test: build-tests
	@bash tools/setup-locales.sh $(abspath $(BUILD))/locales $(LOCALES)
	@cd $(BUILD) && LOCPATH=$(abspath $(BUILD))/locales $(CURDIR)/tools/with-display.sh \
	  ctest --output-on-failure -j $(JOBS) --timeout 600 --no-tests=error --output-junit ctest-results.xml; \
	  status=$$?; python3 $(CURDIR)/tools/skipped-tests.py ctest-results.xml tests-not-built.txt; exit $$status

bench: build-bench
	./tools/run-bench.sh $(BUILD)

# Every seed's autoplay summary against bench/floor/summaries.txt (make bench checks it too);
# renew-summaries writes the table anew, for a commit of its own after a change to the game's
# rules or data (docs/performance.md).
.PHONY: check-summaries renew-summaries
check-summaries: build
	bench/floor/summaries.sh check $(BUILD)
renew-summaries: build
	bench/floor/summaries.sh renew $(BUILD)

# The suite against faults planted one at a time (tools/mutations.txt; docs/testing.md has the
# last report): a scratch copy of the tree in MUTATE_DIR is rebuilt and tested for each. Slow, so
# neither `make test` nor CI runs it. ONLY=id,id plants just those.
MUTATE_DIR  ?= $(BUILD)-mutate
MUTATE_JOBS ?= 6
.PHONY: mutate
mutate: test-deps
	./tools/with-display.sh python3 tools/mutate.py --dir $(MUTATE_DIR) --jobs $(MUTATE_JOBS) \
	  --report $(MUTATE_DIR)/report.md $(if $(ONLY),--only $(ONLY))

# A screenshot of every screen into docs/screenshots, played under Xvfb without a display.
.PHONY: gallery
gallery: build
	@bash tools/setup-deps.sh xvfb xauth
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
GL_TESTS ?= UIPassDraw|GLRendererTest|GLTexturesReadBack\.|WindowAfterTheDisplayCheck\.|WindowVideoStart\.|App\.AWindowRun|WindowTest|GameRun\.Window|GameRun\.AWindow|GameRun\.ASmallWindow|SoundSwitch\.|WindowSize\.|Gallery\.

asan-build: test-deps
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
test-locales: build-tests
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

# The web build (the game as a page for a phone's browser): build-web/ holds the files to serve.
WEB_BUILD ?= build-web
WEB_PACKAGES = emscripten node-acorn libstb-dev fonts-wqy-microhei fonts-dejavu-core libglm-dev nlohmann-json3-dev \
               ninja-build cmake python3
# Debian's emscripten runs its optimiser with node, which must find Debian's node packages.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: web
web:
	@bash tools/setup-deps.sh --only $(WEB_PACKAGES)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Around the web build: serving it, its browser tests and its budgets.
PORT ?= 8080
LAN ?=
WEB_TESTS = tests/web
WEB_TEST_JOBS ?= 2

.PHONY: run-web test-web bench-web web-test-deps

run-web: web
	python3 tools/serve-web.py --dir $(WEB_BUILD) --port $(PORT) $(if $(LAN),--lan)

# Headless chromium from Debian drives the page; puppeteer-core and pngjs come pinned from npm.
web-test-deps: $(WEB_TESTS)/node_modules/.package-lock.json
$(WEB_TESTS)/node_modules/.package-lock.json: $(WEB_TESTS)/package.json $(WEB_TESTS)/package-lock.json
	@bash tools/setup-deps.sh --only chromium nodejs
	@command -v npm >/dev/null || { echo "test-web: npm is missing (it comes with Node.js 18 or later)"; exit 1; }
	cd $(WEB_TESTS) && npm ci --no-audit --no-fund --loglevel=error
	@touch $@

# The native binary too: one test compares the page's autoplay summary with the native one.
test-web: web build web-test-deps
	GONGDE_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) GONGDE_NATIVE=$(CURDIR)/$(BUILD)/gongde \
	  node --test --test-concurrency=$(WEB_TEST_JOBS) --test-timeout=300000 $(WEB_TESTS)/*.test.js

bench-web: web build web-test-deps
	GONGDE_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) GONGDE_NATIVE=$(CURDIR)/$(BUILD)/gongde node tools/web-budgets.js

# Paints the page's home-screen icons again (committed in web/icons).
.PHONY: web-icons
web-icons: build
	@cmake --build $(BUILD) --target paint_icons
	./$(BUILD)/paint_icons web/icons

# The web build's store and HTTP client, each a program built with em++ and run under node with
# the browser's localStorage and XMLHttpRequest stood in for.
.PHONY: test-web-node
test-web-node:
	@bash tools/setup-deps.sh --only $(WEB_PACKAGES)
	@$(WEB_ENV) sh tools/web-store-test.sh $(CURDIR)/$(WEB_BUILD)/node-tests
