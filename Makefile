# Gearhaul: `make play` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
WERROR := $(if $(CI),ON,OFF)
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find platform content progress menu levels driving gameplay ads app tests bench -name '*.cpp' -o -name '*.h')

WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# emcc's JavaScript tools need Debian's node modules, which a node from elsewhere does not search.
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: play test build deps configure bench sanitize fuzz fuzz-smoke format format-check clean
.PHONY: web web-deps web-serve web-test

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEARHAUL_WERROR=$(WERROR) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The game alone: tests and benchmarks are built by `make test` and `make bench`.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target gearhaul
	$(BUILD)/app/gearhaul $(ARGS)

# In CI the tests run a second time under the sanitizers, and each fuzz target runs for 30 seconds.
test: build format-check
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	$(if $(CI),@$(MAKE) --no-print-directory sanitize)
	$(if $(CI),@$(MAKE) --no-print-directory fuzz-smoke)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DGEARHAUL_TESTS=OFF > /dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done

# The libFuzzer targets in fuzz/, built with clang in build-fuzz: a short run for CI, a long one by hand.
fuzz-smoke: deps
	@JOBS=$(JOBS) scripts/fuzz 30

fuzz: deps
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS)

# Builds with clang in build-asan and build-tsan and runs the tests under the sanitizers.
sanitize: deps
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/sanitize

# The WebAssembly build in $(WEB_BUILD): index.html, index.js, index.wasm and index.data (the packed assets),
# with the libraries built from Debian's source packages by scripts/web-deps.
web-deps:
	@scripts/install-deps --web
	@JOBS=$(JOBS) scripts/web-deps > /dev/null

# A build configured against another dependency prefix (the script changed) is configured afresh.
web: web-deps
	@prefix=$$(scripts/web-deps --print-prefix); \
	grep -qsx "GEARHAUL_WEB_DEPS:PATH=$$prefix" $(WEB_BUILD)/CMakeCache.txt || rm -f $(WEB_BUILD)/CMakeCache.txt; \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DGEARHAUL_TESTS=OFF \
		-DGEARHAUL_BENCH=OFF -DGEARHAUL_THREADS=OFF -DGEARHAUL_WEB_DEPS=$$prefix > /dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target gearhaul

# Serves the web build on http://localhost:$(WEB_PORT)/ (Ctrl-C stops it).
web-serve: web
	/usr/bin/python3 scripts/web-serve $(WEB_BUILD) $(WEB_PORT)

# Plays the web build in headless Chromium and checks it there (scripts/web-test).
web-test: web
	/usr/bin/python3 scripts/web-test $(WEB_BUILD)

format:
	@clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(WEB_BUILD) build-asan build-tsan build-fuzz
