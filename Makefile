# SPDX-License-Identifier: GPL-3.0-or-later
# Quick start: `make run` plays the game, `make test` runs every test.
# Each goal first installs the Debian packages it needs that are missing
# (as root, or with sudo); apt's output goes to $(APT_LOG). The lists hold
# for Debian 12 and 13: what the releases name differently is a pattern or
# an optional name that packaging/install-packages looks up in the
# release's own package lists.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
APT_LOG ?= $(BUILD_DIR)/apt.log
# The build's own progress is enough; the makes CMake starts need not
# announce every directory they enter.
MAKEFLAGS += --no-print-directory

# Building and playing: the compiler, Qt, Qt's German texts, the plugins that
# draw the SVG window icon (in libqt6svg6 up to Qt 6.6, in qt6-svg-plugins
# from 6.7 on), and a font.
BUILD_PACKAGES := cmake g++ make pkg-config qt6-base-dev qt6-base-dev-tools \
                  libgl-dev qt6-translations-l10n libqt6svg6 qt6-svg-plugins? \
                  fonts-dejavu-core
# `make package`: debhelper builds the Debian package from debian/, which
# asks for the build packages above and, for the checks it runs while
# building, the tools in debian/control's Build-Depends marked <!nocheck>.
PACKAGE_PACKAGES := build-essential dpkg-dev debhelper \
                    appstream dbus-daemon desktop-file-utils man-db \
                    matchbox-window-manager wmctrl xauth xdotool xvfb
PACKAGE_DIR ?= $(BUILD_DIR)/package
# `make chroot-package`: debootstrap makes the fresh Debian 12 chroot.
CHROOT_PACKAGES := $(PACKAGE_PACKAGES) debootstrap
# CI's checks of the package: lintian, and autopkgtest for the installed
# package's tests.
CHECK_PACKAGES := lintian autopkgtest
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
# its own (dbus-run-session). It installs what its tests use and no more;
# CI asks for its style check's and package checks' tools as well
# (`make deps DEPS_FOR="test lint source-package chroot-package check"`).
# The screen reader test plays the game with Orca, which speaks through
# speech-dispatcher (its ALSA plugin writing to ALSA's null device), in
# German: where the system lacks the locale de_DE.UTF-8, it is compiled from
# the locales package's sources into $(TEST_LOCPATH), which the tests are
# given as LOCPATH; the system's locale settings are left alone.
TEST_PACKAGES := $(BENCH_PACKAGES) icewm desktop-file-utils appstream man-db \
                 xvfb xauth xdotool wmctrl matchbox-window-manager \
                 python3-pyatspi at-spi2-core dbus-daemon openbox python3-xlib \
                 weston libweston-*-dev qt6-wayland sway \
                 orca speech-dispatcher speech-dispatcher-audio-plugins python3-speechd locales
TEST_LOCALE := de_DE.UTF-8
TEST_LOCPATH := $(abspath $(BUILD_DIR))/locale

# What the goals on the command line need together, so that `make run bench`
# installs for both before configuring; DEPS_FOR names more goals to
# install for.
goals := $(or $(MAKECMDGOALS),all) $(DEPS_FOR)
PACKAGES := $(BUILD_PACKAGES)
PACKAGES += $(if $(filter test,$(goals)),$(TEST_PACKAGES))
PACKAGES += $(if $(filter bench,$(goals)),$(BENCH_PACKAGES))
PACKAGES += $(if $(filter package source-package,$(goals)),$(PACKAGE_PACKAGES))
PACKAGES += $(if $(filter lint,$(goals)),$(LINT_PACKAGES))
PACKAGES += $(if $(filter chroot-package,$(goals)),$(CHROOT_PACKAGES))
PACKAGES += $(if $(filter check,$(goals)),$(CHECK_PACKAGES))

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test bench lint package source-package chroot-package clean

all: build

deps:
	@packaging/install-packages $(APT_LOG) $(foreach p,$(sort $(PACKAGES)),'$(p)')
	@if [ -n "$(filter test,$(goals))" ] && \
	    ! LOCPATH=$(TEST_LOCPATH) locale -a 2>/dev/null | \
	      grep -qix '$(subst .UTF-8,\.utf-\?8,$(TEST_LOCALE))'; then \
	  echo "Compiling the locale $(TEST_LOCALE) into $(TEST_LOCPATH)"; \
	  mkdir -p $(TEST_LOCPATH); \
	  if ! localedef -i $(basename $(TEST_LOCALE)) -f UTF-8 \
	        $(TEST_LOCPATH)/$(TEST_LOCALE) >>$(APT_LOG) 2>&1; then \
	    tail -n 15 $(APT_LOG) >&2; \
	    echo "Compiling the locale failed; the output is in $(APT_LOG)" >&2; \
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
# LOCPATH only where the locale was compiled here: set, it hides the
# system's own locales.
test: build
	$(if $(wildcard $(TEST_LOCPATH)/$(TEST_LOCALE)),LOCPATH=$(TEST_LOCPATH)) \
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
