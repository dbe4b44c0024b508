# Gearhaul: `make play` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD ?= build
BENCH_BUILD ?= build-release
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
WERROR := $(if $(CI),ON,OFF)
SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find platform content progress menu levels driving gameplay ads app tests bench -name '*.cpp' -o -name '*.h')

.PHONY: play test build deps configure bench sanitize fuzz fuzz-smoke format format-check clean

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

format:
	@clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) build-asan build-tsan build-fuzz
