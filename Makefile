# The two commands a newcomer needs: `make run` and `make test`.
SANITIZE ?=
ifeq ($(SANITIZE),1)
BUILD := build-asan
CMAKE_FLAGS := -DSANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD := build
CMAKE_FLAGS :=
endif
JOBS := $(shell nproc)
GAME_DIR := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/zorvik-vexo

FUZZ_SECONDS ?= 600

.PHONY: all deps test-deps configure build run test bench fuzz assets format clean install uninstall screenshots deb

all: build

deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --tests

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik-vexo

run: build
	@scripts/run-game $(BUILD)/zorvik-vexo "$(GAME_DIR)"

test: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: test-deps configure
	cmake --build $(BUILD) -j $(JOBS)
	@bench/run $(BUILD)

# The data-file reader and the history's readers under libFuzzer, half of
# FUZZ_SECONDS each: clang, sanitized, seeded with the valid files under
# tests/fuzz/corpus and tests/fuzz/history-corpus; what they find stays in
# build-fuzz/.
fuzz: test-deps
	@[ -f build-fuzz/CMakeCache.txt ] || CC=clang CXX=clang++ cmake -S . -B build-fuzz \
		-DFUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target datafile-fuzz history-fuzz
	mkdir -p build-fuzz/corpus build-fuzz/history-corpus
	cp -n tests/fuzz/corpus/* build-fuzz/corpus/
	cp -n tests/fuzz/history-corpus/* build-fuzz/history-corpus/
	build-fuzz/tests/fuzz/datafile-fuzz -max_total_time=$$(($(FUZZ_SECONDS) / 2)) \
		-artifact_prefix=$(CURDIR)/build-fuzz/ $(CURDIR)/build-fuzz/corpus
	build-fuzz/tests/fuzz/history-fuzz -max_total_time=$$(($(FUZZ_SECONDS) / 2)) \
		-artifact_prefix=$(CURDIR)/build-fuzz/ $(CURDIR)/build-fuzz/history-corpus

assets: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target asset-generator
	$(BUILD)/asset-generator assets

# make install [PREFIX=/usr/local] [DESTDIR=/tmp/stage]: the optimised binary,
# stripped of its debugging information; make uninstall removes
# what the last install put down (same DESTDIR), never the players' data.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip $(if $(PREFIX),--prefix "$(PREFIX)")

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(BUILD)/install_manifest.txt -P desktop/uninstall.cmake

# The Debian package, built with debhelper from a copy of the tree in
# build-deb/ (dpkg-buildpackage writes beside the source), then linted and
# installed into an empty root: build-deb/zorvik-vexo_<version>_amd64.deb and
# its -dbgsym package.
deb:
	@scripts/install-deps --deb
	rm -rf build-deb
	mkdir -p build-deb/src
	tar -c --exclude-vcs --exclude='./build*' -f - . | tar -x -C build-deb/src
	cd build-deb/src && dpkg-buildpackage -b -us -uc -j$(JOBS)
	lintian --fail-on error,warning --info build-deb/*.changes
	tests/package/install-deb.sh build-deb

# The README's and the metainfo's pictures, from the real game under Xvfb.
screenshots: test-deps configure
	cmake --build $(BUILD) -j $(JOBS) --target zorvik-vexo
	scripts/screenshots $(BUILD)/zorvik-vexo assets docs/screenshots

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-release build-clang build-fuzz build-deb
