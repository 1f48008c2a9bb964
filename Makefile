# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
BUILD   ?= build
ASAN    ?= build-asan
JOBS    ?= $(shell nproc)
GEN     = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test bench clean

all: build

deps:
	@tools/install-deps

build: deps
	@cmake -S . -B $(BUILD) $(GEN) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/affinep

# Every test runs twice: in the normal build, then in a second tree built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAFFINEP_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DAFFINEP_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target affinep_bench_all
	@bench/run-bench build-bench

clean:
	rm -rf $(BUILD) $(ASAN) build-bench
