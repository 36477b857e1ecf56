# The two commands of the README, plus benchmarks and clean-up.
# All cores, but no more jobs than 2 GB of memory each: a sanitizer build's compile and link
# steps take up to that.
JOBS ?= $(shell n=$$(nproc); m=$$(awk '/^MemTotal:/ { print int($$2 / 2097152) }' /proc/meminfo 2>/dev/null); \
	[ -n "$$m" ] && [ "$$m" -lt "$$n" ] && n=$$m; [ "$$n" -lt 1 ] && n=1; echo $$n)
TEST_DIR := build/test
TSAN_DIR := build/tsan
REL_DIR := build/release
HEADLESS ?=

.PHONY: all deps build test run bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(REL_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_TESTS=OFF >/dev/null
	@cmake --build $(REL_DIR) -j $(JOBS)

test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEX_SANITIZE=ON -DVEX_TESTS=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@# The suites of the threaded code run once more under ThreadSanitizer, from a build of just
	@# those. It compiles at the lowest priority while the main suite runs, on the cores that the
	@# suite's last long tests leave idle; its output waits in build/tsan/build.log.
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEX_TSAN=ON -DVEX_TESTS=ON >/dev/null
	@nice -n 19 cmake --build $(TSAN_DIR) -j $(JOBS) --target tests_threads > $(TSAN_DIR)/build.log 2>&1 & tsan=$$!; \
	(cd $(TEST_DIR) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 300); \
	rc=$$?; wait $$tsan; tsan_rc=$$?; \
	if [ $$tsan_rc -ne 0 ]; then cat $(TSAN_DIR)/build.log; echo "ThreadSanitizer build failed"; exit 1; fi; \
	[ $$rc -eq 0 ] || exit $$rc; \
	echo "ThreadSanitizer build: $$(tail -n 1 $(TSAN_DIR)/build.log)"
	@cd $(TSAN_DIR) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/support/tsan.supp" \
		ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@bash scripts/run.sh "$(REL_DIR)" "$(HEADLESS)"

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_TESTS=OFF -DVEX_BENCH=ON -DVEX_LTO=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@./build/bench/vex_bench
	@./build/bench/level-report report --plays 20 --jobs 8
	@bash scripts/check-reward-server-load.sh --figures build/bench

clean:
	rm -rf build
