// SPDX-License-Identifier: GPL-3.0-or-later
// Tic-Tac-Toe: start-up.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "window/commandline.h"
#include "window/mainwindow.h"
#include "window/startup.h"

namespace {

// Qt aborts with a core dump when it finds no display; say plainly what
// is missing instead.
bool hasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  const tictac::CommandLine commandLine = tictac::readCommandLine(argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  if (!commandLine.platformGiven && !hasDisplay()) {
    std::fputs(
        "tictactoe: Tic-Tac-Toe braucht eine grafische Anzeige (DISPLAY oder "
        "WAYLAND_DISPLAY ist nicht gesetzt); ohne Anzeige startet es mit "
        "QT_QPA_PLATFORM=offscreen.\n",
        stderr);
    return 1;
  }

  // On X11 a repaint handed over in shared memory ends in a completion
  // event that wakes the program a second time. The game repaints only
  // small areas while it waits (the clock once a second, a cell per move),
  // which are as quick to send over the connection itself.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  QApplication app(argc, argv);
  tictac::Program program;
  program.window().show();
  return QApplication::exec();
}
