# Two commands for a fresh Debian 12 machine: `make run` and `make test` (see README.md).
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test tsan bench fuzz deps build-release clean

deps:
	scripts/install-deps.sh build

build-release: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZINDORA_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build-release
	./build/release/app/zindora $(ARGS)

# The test build starts from scratch every time: Debug with AddressSanitizer and UBSan.
test: deps
	rm -rf build/test
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DZINDORA_SANITIZE=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer over the suites whose code runs on more than one thread. The case that starts
# another program (libwpg reading our WPG) is left out: after Qt starts a process beside the
# thread pools, this toolchain's ThreadSanitizer loses track of the locks of a worker that stays
# blocked across it and reports the decode-ahead worker's locked accesses as races. That case
# runs no thread of ours.
TSAN_SUITES = test_imaging|test_browse|test_edit|test_slideshow
TSAN_SKIP = -WpgForOtherPrograms.*
tsan: deps
	cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DZINDORA_TSAN=ON
	cmake --build build/tsan -j $(JOBS) --target test_imaging test_browse test_edit test_slideshow
	cd build/tsan && GTEST_FILTER='$(TSAN_SKIP)' QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -R '^($(TSAN_SUITES))$$'

bench:
	scripts/install-deps.sh bench
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DZINDORA_TESTS=OFF -DZINDORA_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	scripts/run-bench.sh build/bench

fuzz:
	scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDORA_TESTS=OFF -DZINDORA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS)
	scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

clean:
	rm -rf build
