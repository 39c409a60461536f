# The two commands of the README, plus a few conveniences.
BUILD ?= build
JOBS ?= $(shell nproc)
DAYS ?= 3
PLAY_ARGS ?=
# Extra cmake configure arguments, e.g. CMAKE_ARGS=-DMH_WERROR=ON (as CI builds).
CMAKE_ARGS ?=

.PHONY: setup configure build play test test-asan test-tsan bench format clean cloud cloud-load cloud-league-load cloud-crowd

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
# kept in $(BUILD)/cloud-dev), moneyhall-cloud on CLOUD_SERVICE and nginx in
# front of it on CLOUD_LISTEN (scripts/cloud-nginx.conf), until Ctrl-C.
CLOUD_LISTEN ?= 127.0.0.1:8787
CLOUD_SERVICE ?= 127.0.0.1:8788
cloud: configure
	@cmake --build $(BUILD) --target moneyhall-cloud
	@bash scripts/cloud-dev.sh $(BUILD) $(CLOUD_LISTEN) $(CLOUD_SERVICE)

# A bounded load through nginx on a service and Redis of its own: requests/s,
# p50/p99/worst, and every acknowledged write read back.
LOAD_CLIENTS ?= 200
LOAD_REQUESTS ?= 100
cloud-load: configure
	@cmake --build $(BUILD) --target moneyhall-cloud moneyhall-cloud-load
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --clients $(LOAD_CLIENTS) --requests $(LOAD_REQUESTS)

# The players of one event on a service of its own, through nginx: 10,000
# players in leagues of 2,000, each writing its entry and reading its league's
# top every 30 s, for 65 s; requests/s, p50/p99 and errors.
LEAGUE_PLAYERS ?= 10000
cloud-league-load: configure
	@cmake --build $(BUILD) --target moneyhall-cloud moneyhall-cloud-load
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --league --players $(LEAGUE_PLAYERS)

# The crowd the service is deployed to hold, each run through nginx on
# servers of its own: 10,000 idle connections while 500 clients send a request
# every 200 ms; a health probe before and while 1,000 slowloris connections are
# held; a cluster master killed and started again under load. The first needs
# an open-file limit of about 11,000 (the tool raises its own to the hard limit).
cloud-crowd: configure
	@cmake --build $(BUILD) --target moneyhall-cloud moneyhall-cloud-load
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --clients 500 --requests 60 --pause 200 --idle 10000
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --clients 0 --slow 1000
	@$(BUILD)/src/cloud/moneyhall-cloud-load --self --cluster --kill-master --clients 200 --requests 200 --pause 20

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD)
