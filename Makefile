# Thin wrapper over CMake: `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
# Warnings fail the build in `make test` (and so in CI). Other targets leave the build folder's choice as it is, so
# switching between `make test` and `make run` does not rebuild everything.
WERROR ?=

.PHONY: run test bench build configure deps test-deps bench-deps format clean package package-check uninstall test-asan \
    fuzz fuzz-deps

deps:
	@bash scripts/install-deps.sh

test-deps:
	@bash scripts/install-deps.sh --test

bench-deps:
	@bash scripts/install-deps.sh --bench

configure:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(WERROR),-DTL_WERROR=$(WERROR)) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: deps configure
	@cmake --build $(BUILD) -j $(JOBS) --target tempolite
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "Tempolite needs a desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set); to try it without one, install xvfb and run: xvfb-run -s '-screen 0 1024x768x24' $(BUILD)/tempolite"; \
	    exit 1; \
	fi
	@$(BUILD)/tempolite

test: WERROR = ON
test: test-deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the program in $(PKG_BUILD)/: Release, with Debian's compiler and linker flags (hardening).
# Without tests only the program and what it installs are built. Two builds of one commit give the same .deb
# (cmake/PackageEpoch.cmake stamps the files with the last commit's time); `make package-check` builds it twice in
# two fresh folders and compares them.
# The build sees SOURCE_DATE_EPOCH too: Qt's resource compiler stamps each embedded file with it instead of the file's
# own time, which a fresh checkout sets anew. A value already in the environment wins.
PKG_BUILD ?= build-package
PKG_EPOCH = $(or $(SOURCE_DATE_EPOCH),$(shell git log -1 --format=%ct 2>/dev/null),$(shell dpkg-parsechangelog -l desktop/changelog.in -S Timestamp))
package: deps
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all SOURCE_DATE_EPOCH=$(PKG_EPOCH); \
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PKG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null && \
	cmake --build $(PKG_BUILD) -j $(JOBS) --target package

package-check: deps
	@bash tests/install/reproducible_check.sh

# Takes back what `cmake --install $(BUILD)` installed: its files, then the folders it made that are now empty.
uninstall:
	@cmake --build $(BUILD) --target uninstall

bench: bench-deps build
	@bash bench/run.sh $(BUILD)

format:
	@cmake --build $(BUILD) --target format

clean:
	@rm -rf $(BUILD) build-asan build-fuzz

# ---- Sanitizer and fuzz gates (test-asan, fuzz) -------------------------------------------------------------------
# `make test-asan`: the whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan, leaks
# checked at every exit (the benchmarks are left out). tests/sanitizers.supp names only other projects' libraries.
ASAN_BUILD ?= build-asan
SAN_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SAN_SUPP := $(CURDIR)/tests/sanitizers.supp
# The suppressions match function names, which only llvm-symbolizer gives (llvm-14, from test-deps); a PATH without it
# must not turn every suppressed leak into a failure.
SYMBOLIZER ?= $(firstword $(wildcard /usr/lib/llvm-14/bin/llvm-symbolizer) $(shell command -v llvm-symbolizer))
SAN_ENV := ASAN_SYMBOLIZER_PATH=$(SYMBOLIZER) LSAN_SYMBOLIZER_PATH=$(SYMBOLIZER) ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:verify_asan_link_order=0:strict_string_checks=0 \
    LSAN_OPTIONS=suppressions=$(SAN_SUPP):print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-asan: test-deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
	    -DCMAKE_C_FLAGS="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$(SAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SAN_FLAGS)" >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS)

# `make fuzz`: libFuzzer targets (clang) in build-fuzz, each run for FUZZ_SECONDS from its committed corpus in
# fuzz/corpus/<target>/; new inputs go to build-fuzz/corpus/<target>/, crashes to build-fuzz/artifacts/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_settings_store fuzz_skin_info fuzz_skin_folder

fuzz-deps:
	@bash scripts/install-deps.sh --fuzz

fuzz: fuzz-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DTL_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)
# ---- end of the sanitizer and fuzz gates ----------------------------------------------------------------------------
