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

# Window tests need a display: without one, and with xvfb-run present, the suite runs under Xvfb.
XVFB := $(if $(DISPLAY),,$(shell command -v xvfb-run >/dev/null 2>&1 && echo xvfb-run -a -s "-screen 0 1280x1024x24"))

test: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	./tools/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
