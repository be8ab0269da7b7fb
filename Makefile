# The two commands of the README. Both set up a fresh Debian machine as needed, configure and
# build; `run` then runs the main job and `test` the whole suite.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
# What the main job runs: the host, the extension and its language library (the platform
# library comes with them). `make test` builds everything else.
MAIN_TARGETS := gatrix-host gatrix_extension gatrix_language_enu

.PHONY: all setup configure build run test bench clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGATRIX_WERROR=ON

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(MAIN_TARGETS)
	@scripts/run-main-job.sh $(BUILD_DIR)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-asan
