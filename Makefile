# Front door over CMake. `make run` to play, `make test` to test.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
PACKAGE_DIR ?= build-package
PREFIX ?= /usr/local
FUZZ_DIR ?= build-fuzz
THREAD_DIR ?= build-thread
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# ON turns every compiler warning into an error, as CI builds.
WERROR ?= OFF

# Leaks inside system libraries (fontconfig, X11, SDL drivers) are not ours.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Races inside Qt's and the X libraries' own threads are not ours (tsan.supp);
# a report fails the test through the program's exit status.
THREAD_ENV = TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/tsan.supp:second_deadlock_stack=1:history_size=4

# Tests talk to no session bus: without one, Qt's accessibility bridge would
# start D-Bus's autolaunch, a fork from a threaded process that can deadlock
# under the sanitizers. An address that fails at once keeps the game quiet.
TEST_ENV = DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kubrano-test-bus
CTEST = ctest --output-on-failure -j$(JOBS)

# The distribution's hardening flags, as a Debian package build would use them.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all
PACKAGE_CXXFLAGS = $(shell $(DEB_FLAGS) dpkg-buildflags --get CPPFLAGS) $(shell $(DEB_FLAGS) dpkg-buildflags --get CXXFLAGS)
PACKAGE_LDFLAGS = $(shell $(DEB_FLAGS) dpkg-buildflags --get LDFLAGS)
# The same package from the same sources, whenever and wherever it is built: the
# archive's times are the last commit's (the changelog's in a tree without git),
# the binary records none, and the folders' names reach neither the binary nor
# its build ID. dpkg-buildflags maps this folder to "."; the build folder is
# mapped last, so that it wins.
SOURCE_DATE_EPOCH ?= $(shell git -C $(CURDIR) log -1 --format=%ct 2>/dev/null || \
	dpkg-parsechangelog -l $(CURDIR)/dist/changelog -S Timestamp)
PACKAGE_MAP = -ffile-prefix-map=$(abspath $(PACKAGE_DIR))=build-package

.PHONY: all deps deps-game deps-package game build test run bench test-sanitize test-thread install package soak fuzz clean

all: build

# What each command installs: scripts/install-deps.sh lists the packages.
deps-game:
	@bash scripts/install-deps.sh game
deps-package:
	@bash scripts/install-deps.sh package
deps:
	@bash scripts/install-deps.sh test

# The game alone. A build tree made here has no tests, benchmarks or tools; one
# that has them keeps them, and only the game is built.
game: deps-game
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
		-DKUBRANO_WERROR=$(WERROR) -DBUILD_TESTING=OFF -DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF
	cmake --build $(BUILD_DIR) --target kubrano kubrano_docs -j$(JOBS)

# Everything, into the same tree.
build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DKUBRANO_WERROR=$(WERROR) \
		-DBUILD_TESTING=ON -DKUBRANO_BENCHMARKS=ON -DKUBRANO_TOOLS=ON \
		-DKUBRANO_PACKAGE_DIR=$(CURDIR)/$(PACKAGE_DIR)
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The package checks look at the .deb that `make package` makes.
test: build package
	$(TEST_ENV) $(CTEST) --test-dir $(BUILD_DIR)

run: game
	@bash scripts/run-game.sh $(BUILD_DIR)/kubrano

# Release build; the report always ends with status 0 (see README).
bench: build
	@bash bench/report.sh $(BUILD_DIR)

# Ten minutes of hostile play, game after game; SOAK_SEED=N replays a run.
soak: build
	$(TEST_ENV) $(BUILD_DIR)/tests/hostile/hostile_play --seconds=$(or $(SOAK_SECONDS),600) $(if $(SOAK_SEED),--seed=$(SOAK_SEED))

test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_SANITIZE=ON -DKUBRANO_WERROR=$(WERROR) \
		-DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	$(TEST_ENV) $(SANITIZER_ENV) $(CTEST) --test-dir $(SANITIZE_DIR)

# The threads under ThreadSanitizer: the unit tests of timer, sound, joystick and
# the device threads, and the real binary end to end.
test-thread: deps
	cmake -S . -B $(THREAD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_TSAN=ON -DKUBRANO_WERROR=$(WERROR) \
		-DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF
	cmake --build $(THREAD_DIR) -j$(JOBS)
	$(TEST_ENV) $(THREAD_ENV) $(CTEST) --test-dir $(THREAD_DIR) -L 'devices|e2e'

# `make install PREFIX=/usr DESTDIR=/tmp/stage`; the game goes to $(PREFIX)/games.
install: game
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package, built as a packager would: hardened, no tests, tools or benchmarks.
# GoogleTest and Google Benchmark are made unfindable, so needing them would fail here.
package: deps-package
	cmake --no-warn-unused-cli -S . -B $(PACKAGE_DIR) \
		-DCMAKE_CXX_FLAGS="$(PACKAGE_CXXFLAGS) $(PACKAGE_MAP)" -DCMAKE_EXE_LINKER_FLAGS="$(PACKAGE_LDFLAGS)" \
		-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKUBRANO_BENCHMARKS=OFF -DKUBRANO_TOOLS=OFF \
		-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	cd $(PACKAGE_DIR) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

# The rules under libFuzzer with both sanitizers; `make fuzz FUZZ_SECONDS=600` for longer.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUBRANO_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	bash tests/fuzz/run-fuzz.sh $(FUZZ_DIR)/tests/fuzz/rules_fuzz $(FUZZ_DIR)/work $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(THREAD_DIR) $(PACKAGE_DIR) $(FUZZ_DIR)
