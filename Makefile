# Shardhop: the two commands a fresh Debian machine needs.
#   make play   install packages, build, open the game on the menu
#   make test   install packages, build, run every test (then the sanitizer build's tests)
#   make bench  build and run the benchmarks
#   make fuzz   run every fuzz target for FUZZ_SECONDS each (default 300)
#   make soak   every level's route 100 times (RUNS=...), 1000 store kills
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all deps configure build play test test-fast test-asan bench fuzz soak clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game itself: no tests, benchmarks or asset tools.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target shardhop
	@$(BUILD)/src/app/shardhop

test-fast: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS)
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS)

test: test-fast test-asan

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

FUZZ_SECONDS ?= 300
fuzz: deps
	@cmake --preset asan >/dev/null
	@cmake --build build/asan -j $(JOBS) --target fuzz_scene fuzz_anim fuzz_script fuzz_route fuzz_options
	@bash scripts/fuzz $(FUZZ_SECONDS)

soak: build
	@bash scripts/soak

clean:
	@rm -rf build
