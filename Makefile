# Longshot: `make run` plays the game, `make test` runs every test. Both install what a fresh
# Debian machine lacks first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES := g++ clang cmake make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev \
  libbullet-dev libsqlite3-dev libssl-dev libcurl4-openssl-dev libgtest-dev libgmock-dev \
  libbenchmark-dev librecast-dev libspng-dev libsndfile1-dev zlib1g-dev xvfb xauth fonts-dejavu-core time
# libFuzzer's runtime comes with clang only as a recommended package.
FUZZ_PACKAGES := clang libclang-rt-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
ARGS ?=
FUZZ_SECONDS ?= 10

.PHONY: deps fuzz-deps run build test bench fuzz fuzz-bench clean

# $(call install-missing,PACKAGES): apt-get installs those not installed yet.
define install-missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

fuzz-deps: deps
	$(call install-missing,$(FUZZ_PACKAGES))

build: deps
	@[ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DLONGSHOT_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target longshot

run: build
	./build/release/longshot $(ARGS)

test: deps
	@[ -f build/test/CMakeCache.txt ] || cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLONGSHOT_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG="-g -O1"
	cmake --build build/test -j $(JOBS)
	cd build/test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	@[ -f build/bench/CMakeCache.txt ] || cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLONGSHOT_TESTS=OFF -DLONGSHOT_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@# The window benchmarks need a display: without one they run under a virtual one.
	@wrap=; if [ -z "$${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then wrap='xvfb-run -a -s "-screen 0 1280x720x24"'; fi; \
	for b in build/bench/bench/bench_*; do [ -x $$b ] && echo "== $$b" && eval $$wrap $$b; done
	@[ -x build/bench/longshot ] && sh bench/peak_memory.sh build/bench/longshot || true

fuzz: fuzz-deps
	@[ -f build/fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLONGSHOT_TESTS=OFF -DLONGSHOT_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	@echo "fuzzers are in build/fuzz/fuzz/: run one on a copy of its corpus, e.g."
	@echo "  mkdir -p /tmp/fz && cp fuzz/corpus/fuzz_scene/* /tmp/fz && build/fuzz/fuzz/fuzz_scene /tmp/fz"
	@echo "'make fuzz-bench' runs each for $(FUZZ_SECONDS) s (FUZZ_SECONDS=N) and prints its inputs per second"

# Each fuzzer for a fixed time on a copy of its seeds; prints the rate, fails on a finding.
fuzz-bench: fuzz
	sh fuzz/bench.sh build/fuzz/fuzz fuzz/corpus $(FUZZ_SECONDS)

clean:
	rm -rf build
