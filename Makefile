# Two entry points for a fresh Debian machine:
#   make run   installs what is missing, builds the game and runs it on the sample disc: with a
#              display in its window (keyboard or game controller, keys in the README); without one
#              (or with HEADLESS=1) headless, playing tests/host/make_run_script.txt from the logos
#              through a new game into the village, writing build/run/title.png,
#              build/run/name-entry.png, build/run/village.png and the last frame to
#              build/screenshot.png
#   make test  installs what is missing, checks the code format, builds the check build and runs the test suite
#   make format  formats every source file with the root .clang-format
#   make fuzz  builds the fuzz targets (clang, libFuzzer) and runs each for FUZZ_SECONDS (default 60),
#              printing one line a target; FUZZ_TARGETS (a regular expression) picks targets,
#              FUZZ_JOBS runs that many at once
#   make tsan  ThreadSanitizer build: the graphics tests and a headless run of the sample disc (by hand)
# FRAMES sets how many frames the headless `make run` runs (the game itself never stops), TSAN_FRAMES
# those of `make tsan`.

PACKAGES := cmake ninja-build g++ clang-format pkg-config libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev libisal-dev libssl-dev libsdl2-dev libpng-dev libcdio-dev libiso9660-dev xorriso xvfb x11-apps libtinyobjloader-dev libfreetype-dev fonts-ipafont-gothic
# Only `make fuzz` needs the clang compiler and its fuzzer runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FRAMES ?= 1500
TSAN_FRAMES ?= 300
HEADLESS ?=
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
FUZZ_JOBS ?= 1
JOBS ?= $(shell nproc)

.PHONY: run test tsan deps fuzz-deps build build-game build-check build-fuzz fuzz format format-check clean

deps:
	@missing=""; for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then apt-get update && apt-get install -y --no-install-recommends $$missing; \
	  else echo "Missing packages; run as root:"; echo "  apt-get install -y$$missing"; exit 1; fi; \
	fi

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

# The game and its sample disc only: the tests and benchmarks are `make test`'s.
build-game: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target lumitara sample_disc

run: build-game
	@if [ -z "$(HEADLESS)" ] && [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "./build/default/src/host/lumitara   (close the window to end)"; \
	  ./build/default/src/host/lumitara; \
	else \
	  rm -rf build/run && mkdir -p build/run/ms0 && cd build/run && \
	  ../default/src/host/lumitara --headless --virtual-clock --frames $(FRAMES) --memstick ms0 \
	    --script ../../tests/host/make_run_script.txt --screenshot-at $(FRAMES):../screenshot.png; \
	fi

build-check: deps
	cmake --preset check
	cmake --build --preset check -j $(JOBS)

test: format-check build-check
	ctest --preset check

# ThreadSanitizer: the graphics tests and a headless run of the sample disc (by hand, not in CI).
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan
	TSAN_OPTIONS=halt_on_error=1 ./build/tsan/src/host/lumitara --headless --virtual-clock --frames $(TSAN_FRAMES) \
	  --screenshot-at $(TSAN_FRAMES):build/tsan/screenshot.png

fuzz-deps:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"

build-fuzz: fuzz-deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz: build-fuzz
	fuzz/RunFuzzers.sh build/fuzz/fuzz/fuzzers.txt $(FUZZ_SECONDS) build/fuzz/runs "$(FUZZ_TARGETS)" $(FUZZ_JOBS)

FORMAT_FILES = $(shell find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)

format:
	clang-format -i $(FORMAT_FILES)

# Lists every source file that the root .clang-format would change, and fails if there is one.
format-check: deps
	@bad=$$(clang-format --dry-run $(FORMAT_FILES) 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*clang-format.*/\1/p' | sort -u); \
	if [ -n "$$bad" ]; then echo "Not formatted (run make format):"; for f in $$bad; do echo "  $$f"; done; exit 1; fi
