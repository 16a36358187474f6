# make run    installs what is missing, builds, lays out build/run and starts the game
# make test   builds and runs every test
# make bench  builds and runs the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@tools/installDeps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/run && ../orevault

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	cd $(BUILD)/run && ../orevaultBench

clean:
	rm -rf $(BUILD)
