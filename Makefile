# SPDX-License-Identifier: GPL-3.0-or-later
# Quick start: `make run` plays the game, `make test` runs every test.
# Each goal first installs the Debian packages it needs that are missing
# (as root, or with sudo); apt's output goes to $(APT_LOG).

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
APT_LOG ?= $(BUILD_DIR)/apt.log
# The build's own progress is enough; the makes CMake starts need not
# announce every directory they enter.
MAKEFLAGS += --no-print-directory

# Building and playing: the compiler, Qt, Qt's German texts, the plugin that
# draws the SVG window icon, and a font.
BUILD_PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
                  libgl-dev qt6-translations-l10n libqt6svg6 fonts-dejavu-core
# `make package`: debhelper builds the Debian package from debian/, which
# asks for the build packages above and, for the checks it runs while
# building, the tools in debian/control's Build-Depends marked <!nocheck>.
PACKAGE_PACKAGES := build-essential dpkg-dev debhelper \
                    appstream dbus-daemon desktop-file-utils man-db \
                    matchbox-window-manager wmctrl xauth xdotool xvfb
PACKAGE_DIR ?= $(BUILD_DIR)/package
# `make chroot-package`: debootstrap makes the fresh Debian 12 chroot.
CHROOT_PACKAGES := $(PACKAGE_PACKAGES) debootstrap
# `make bench`: Google Benchmark; the idle benchmark also runs the program
# on a private X server with its own session bus, as on a desktop.
BENCH_PACKAGES := libbenchmark-dev xvfb dbus-daemon
# `make lint`: the formatter and the naming check that tools/check-style runs.
LINT_PACKAGES := clang-format clang-tidy
# `make test` also builds the benchmarks, and checks the desktop files, the
# manual pages, the window under X and on
# Wayland (a headless weston, with a module of the test's own built against
# libweston), the startup notification on X11 and, under a headless sway
# (which has xdg-activation), on Wayland, each window in a D-Bus session of
# its own (dbus-run-session);
# it installs the lint tools and the package tools too, so that CI has them
# for its style check and for the package it builds, checks with lintian
# and tests installed (autopkgtest), and builds again in a fresh chroot.
# The screen reader test plays the game with Orca, which speaks through
# speech-dispatcher (its ALSA plugin writing to ALSA's null device), in
# German: the locale de_DE.UTF-8 is generated if missing.
TEST_PACKAGES := $(CHROOT_PACKAGES) $(BENCH_PACKAGES) $(LINT_PACKAGES) autopkgtest icewm \
                 desktop-file-utils appstream lintian man-db \
                 xvfb xauth xdotool wmctrl matchbox-window-manager \
                 python3-pyatspi at-spi2-core dbus-daemon openbox python3-xlib \
                 weston libweston-10-dev qt6-wayland sway \
                 orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd locales
TEST_LOCALE := de_DE.UTF-8

# What the goals on the command line need together, so that `make run bench`
# installs for both before configuring.
goals := $(or $(MAKECMDGOALS),all)
PACKAGES := $(BUILD_PACKAGES)
PACKAGES += $(if $(filter test,$(goals)),$(TEST_PACKAGES))
PACKAGES += $(if $(filter bench,$(goals)),$(BENCH_PACKAGES))
PACKAGES += $(if $(filter package source-package,$(goals)),$(PACKAGE_PACKAGES))
PACKAGES += $(if $(filter lint,$(goals)),$(LINT_PACKAGES))
PACKAGES += $(if $(filter chroot-package,$(goals)),$(CHROOT_PACKAGES))

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench lint package source-package chroot-package clean

all: build

deps:
	@missing=$$(for p in $(sort $(PACKAGES)); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:" $$missing; \
	  mkdir -p $(dir $(APT_LOG)); \
	  if ! { $(SUDO) apt-get update && \
	         $(SUDO) env DEBIAN_FRONTEND=noninteractive \
	           apt-get install -y --no-install-recommends $$missing; } >$(APT_LOG) 2>&1; then \
	    tail -n 15 $(APT_LOG) >&2; \
	    echo "Installing the packages failed; apt's output is in $(APT_LOG)" >&2; \
	    exit 1; \
	  fi; \
	fi
	@if [ -n "$(filter test,$(goals))" ] && \
	    ! locale -a 2>/dev/null | grep -qix '$(subst .UTF-8,\.utf-\?8,$(TEST_LOCALE))'; then \
	  echo "Generating the locale $(TEST_LOCALE)"; \
	  mkdir -p $(dir $(APT_LOG)); \
	  if ! { { grep -q '^$(TEST_LOCALE) UTF-8' /etc/locale.gen 2>/dev/null || \
	           echo '$(TEST_LOCALE) UTF-8' | $(SUDO) tee -a /etc/locale.gen >/dev/null; } && \
	         $(SUDO) locale-gen; } >>$(APT_LOG) 2>&1; then \
	    tail -n 15 $(APT_LOG) >&2; \
	    echo "Generating the locale failed; the output is in $(APT_LOG)" >&2; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Playing needs the program only, not the tests and benchmarks.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tictactoe
	./$(BUILD_DIR)/window/tictactoe

# Everything the tests use is installed here, so a test must not skip for a
# missing tool (as it may in a distribution's build).
test: build
	TICTAC_REQUIRE_ALL=1 ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The offscreen platform's own screen (800 x 800) is smaller than the
# window, which would open shrunk to fit it: the benchmarks get a desktop's.
BENCH_OFFSCREEN := offscreen:configfile=$(CURDIR)/tests/screens/desktop.json

bench: build
	./$(BUILD_DIR)/bench/bench_computer
	QT_QPA_PLATFORM=$(BENCH_OFFSCREEN) ./$(BUILD_DIR)/bench/bench_paint
	QT_QPA_PLATFORM=$(BENCH_OFFSCREEN) ./$(BUILD_DIR)/bench/bench_startup
	QT_QPA_PLATFORM=$(BENCH_OFFSCREEN) ./$(BUILD_DIR)/bench/bench_series_window
	./$(BUILD_DIR)/bench/bench_idle
	/usr/bin/python3 bench/xstorm-times.py $(BUILD_DIR)/window/tictactoe
	/usr/bin/python3 bench/orca-answer-time.py $(BUILD_DIR)/window/tictactoe

# The layout and the names as .clang-format and .clang-tidy define them;
# clang-tidy reads the build's compile_commands.json and moc's output.
# `tools/check-style --fix $(BUILD_DIR)` formats the tree in place.
lint: build
	tools/check-style $(BUILD_DIR)

# The Debian package, built by dpkg-buildpackage from a copy of the tree in
# $(PACKAGE_DIR), which then holds the .deb; `make source-package` builds
# the source package too.
package: deps
	packaging/build-package $(PACKAGE_DIR)

source-package: deps
	packaging/build-package --source $(PACKAGE_DIR)

# The package built as Debian's build daemons build it: in a fresh Debian 12
# chroot with only the Build-Depends installed, as an unprivileged user,
# its checks run by dh_auto_test (as root, with the network; minutes).
chroot-package: deps
	packaging/build-in-chroot $(BUILD_DIR)/chroot

clean:
	rm -rf $(BUILD_DIR)
