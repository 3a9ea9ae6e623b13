# Front door over CMake. `make run` to play, `make test` to test.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
# ON turns every compiler warning into an error, as CI builds.
WERROR ?= OFF

# Leaks inside system libraries (fontconfig, X11, SDL drivers) are not ours.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps build test run bench test-sanitize clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKUBRANO_WERROR=$(WERROR)
	cmake --build $(BUILD_DIR) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

run: build
	@bash scripts/run-game.sh $(BUILD_DIR)/kubrano

bench: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do echo "== $$b"; "$$b" || exit 1; done

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_SANITIZE=ON -DKUBRANO_WERROR=$(WERROR) \
		-DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
