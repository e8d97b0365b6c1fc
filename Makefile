# Thin wrapper over CMake: `make run` and `make test` do all the set-up on a fresh Debian 12 machine.
BUILD ?= build
JOBS ?= $(shell nproc)
# Warnings fail the build in `make test` (and so in CI). Other targets leave the build folder's choice as it is, so
# switching between `make test` and `make run` does not rebuild everything.
WERROR ?=

.PHONY: run test bench build configure deps test-deps bench-deps format clean package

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
PKG_BUILD ?= build-package
package: deps
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PKG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(PKG_BUILD) -j $(JOBS) --target package

bench: bench-deps build
	@bash bench/run.sh $(BUILD)

format:
	@cmake --build $(BUILD) --target format

clean:
	@rm -rf $(BUILD)
