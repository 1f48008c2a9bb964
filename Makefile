# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs every test
BUILD   ?= build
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

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DAFFINEP_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@build-bench/bench/affinep_bench

clean:
	rm -rf $(BUILD) build-bench
