# The two commands a newcomer needs: `make run` and `make test`.
BUILD   ?= build
PRESET  ?= default
JOBS    ?= $(shell nproc)
ARGS    ?=
EXTRA_PACKAGES ?=

.PHONY: run test build deps configure bench clean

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

clean:
	rm -rf $(BUILD)
