# The two commands of the README, plus a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc)
DAYS ?= 3
PLAY_ARGS ?=
# Extra cmake configure arguments, e.g. CMAKE_ARGS=-DMH_WERROR=ON (as CI builds).
CMAKE_ARGS ?=

.PHONY: setup configure build play test test-asan test-tsan bench format clean cloud cloud-load

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Plays the game: a window where there is a display; headless otherwise,
# where the autoplayer plays DAYS game days and each day prints one line.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] && $(BUILD)/moneyhall --has-window >/dev/null 2>&1; then \
		$(BUILD)/moneyhall $(PLAY_ARGS); \
	else \
		$(BUILD)/moneyhall --headless --autoplay --days $(DAYS) $(PLAY_ARGS); \
	fi

test: build
	@bash scripts/check-format.sh
	@bash scripts/run-tests.sh $(BUILD) $(JOBS)

# The tests again with address and undefined-behaviour sanitizers.
test-asan: setup
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" $(CMAKE_ARGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# The tests that run threads (MH_THREAD_TESTS in CMakeLists.txt) with the
# thread sanitizer; any report fails them.
test-tsan: setup
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMH_TSAN=ON \
		-DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" $(CMAKE_ARGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target moneyhall_tests
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
		ctest -L tsan --output-on-failure -j $(JOBS) --timeout 600

# The benchmarks, then the speed of the game itself: a fresh bank, and a bank
# the autoplayer developed for 60 game days, each played on for BENCH_DAYS
# days, in a data folder of their own (never the player's).
BENCH_WORLD ?= 1
BENCH_DAYS ?= 30
bench: build
	@$(BUILD)/moneyhall_bench
	@d=$$(mktemp -d); trap 'rm -rf "$$d"' EXIT; \
	game() { dir=$$1; shift; $(BUILD)/moneyhall --headless --quiet --world $(BENCH_WORLD) \
		--data-dir "$$d/$$dir" "$$@"; }; \
	printf 'fresh bank:     ' && game fresh --days $(BENCH_DAYS) --bench && \
	game developed --autoplay --days 60 && \
	printf 'developed bank: ' && game developed --autoplay --days $(BENCH_DAYS) --bench

# The cloud service for development: a local Redis (append-only file on, data
# kept in $(BUILD)/cloud-dev) and moneyhall-cloud on CLOUD_LISTEN, until Ctrl-C.
CLOUD_LISTEN ?= 127.0.0.1:8787
cloud: configure
	@cmake --build $(BUILD) --target moneyhall-cloud
	@bash scripts/cloud-dev.sh $(BUILD) $(CLOUD_LISTEN)

# A bounded load on a service and Redis of its own: requests/s, p50/p99, and
# every acknowledged write read back.
LOAD_CLIENTS ?= 200
LOAD_REQUESTS ?= 100
cloud-load: configure
	@cmake --build $(BUILD) --target moneyhall-cloud moneyhall-cloud-load
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --clients $(LOAD_CLIENTS) --requests $(LOAD_REQUESTS)

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
