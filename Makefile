# Thin front over CMake. `make run` builds and starts Vellix; `make test`
# installs what the tests need, builds everything (also under the
# sanitizers) and runs every test.
JOBS ?= $(shell nproc)
BUILD ?= build
PREFIX ?= /usr/local
ASAN_BUILD ?= build-asan

.PHONY: all build run test test-deps asan install package clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vellix

install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	cd $(BUILD) && cpack -G DEB

test-deps:
	bash scripts/install-test-deps.sh

asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELLIX_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test: test-deps build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
