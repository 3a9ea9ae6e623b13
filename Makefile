# Front door over CMake. `make run` to play, `make test` to test.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

# Leaks inside system libraries (fontconfig, X11, SDL drivers) are not ours.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build test run bench soak test-sanitize fuzz clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

run: build
	@bash scripts/run-game.sh $(BUILD_DIR)/kubrano

# Release build; the report always ends with status 0 (see README).
bench: build
	@bash bench/report.sh $(BUILD_DIR)

# Ten minutes of hostile play, game after game; SOAK_SEED=N replays a run.
soak: build
	$(BUILD_DIR)/tests/hostile/hostile_play --seconds=$(or $(SOAK_SECONDS),600) $(if $(SOAK_SEED),--seed=$(SOAK_SEED))

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_SANITIZE=ON \
		-DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS)

# The rules under libFuzzer with both sanitizers; `make fuzz FUZZ_SECONDS=600` for longer.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	bash tests/fuzz/run-fuzz.sh $(FUZZ_DIR)/tests/fuzz/rules_fuzz $(FUZZ_DIR)/work $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR)
