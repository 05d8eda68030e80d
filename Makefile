# Shardhop: the two commands a fresh Debian machine needs.
#   make play   install packages, build, open the game on the menu
#   make test   install packages, build, run every test (then the sanitizer build's tests)
#   make bench  build and run the benchmarks
#   make fuzz   run every fuzz target for FUZZ_SECONDS each (default 300)
#   make soak   every level's route 100 times (RUNS=...), 1000 store kills
#   make screens  take every picture of docs/screens again (a window under Xvfb)
#   make web        the browser build: one folder of static files, build/web/site
#   make web-serve  serve it on 127.0.0.1:8080 (HOST=0.0.0.0 for a phone on the same network)
#   make test-web   the browser build played in headless chromium
#   make bench-web  its figures: size, memory, menu time (also over a phone's connection),
#                   frame time, wasm against native
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc)

.PHONY: all deps configure build play test test-fast test-asan bench fuzz soak screens clean web web-serve test-web bench-web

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

# The README's pictures, from scripted runs of the game as it is today.
screens: configure
	@bash scripts/install-deps screens
	@cmake --build $(BUILD) -j $(JOBS) --target shardhop
	@bash scripts/screens $(BUILD)/src/app/shardhop docs/screens

# Debian's emscripten runs its optimizer on node, which finds acorn here.
WEB_ENV := NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@bash scripts/install-deps web
	@$(WEB_ENV) JOBS=$(JOBS) bash scripts/web-libs build/web-libs
	@$(WEB_ENV) cmake --preset web >/dev/null
	@$(WEB_ENV) cmake --build build/web -j $(JOBS)
	@echo "web: the game's page is in build/web/site (make web-serve serves it)"

HOST ?= 127.0.0.1
PORT ?= 8080
web-serve: web
	@HOST=$(HOST) PORT=$(PORT) node web/serve.js build/web/site

test-web: web
	@node tests/web/test_web.js build/web/site

# The browser build's figures (size, menu time, frame time, wasm against native).
bench-web: web build
	@node bench/web/bench_web.js build/web/site $(BUILD)/src/app/shardhop

clean:
	@rm -rf build
