# Thin front over CMake. `make run` installs what the build needs and the
# machine lacks, builds and starts Vellix; `make test` installs what the
# tests need, builds everything (also under the
# sanitizers), runs every test and runs each fuzz target for 20 seconds;
# `make fuzz` builds the fuzz targets with clang in a tree of their own and
# runs each for FUZZ_SECONDS.
JOBS ?= $(shell nproc)
BUILD ?= build
PREFIX ?= /usr/local
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all build build-deps run test test-deps asan fuzz install package clean

all: build

build: build-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vellix

install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	cd $(BUILD) && cpack -G DEB

build-deps:
	bash scripts/install-test-deps.sh build

test-deps:
	bash scripts/install-test-deps.sh

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLIX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLIX_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/run-fuzz.sh $(FUZZ_BUILD)

test: test-deps build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e
	$(MAKE) fuzz FUZZ_SECONDS=20

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
