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
  if (!commandLine.displayGiven && !hasDisplay()) {
    std::fputs(
        "tictactoe: Tic-Tac-Toe braucht eine grafische Anzeige (DISPLAY oder "
        "WAYLAND_DISPLAY ist nicht gesetzt); ohne Anzeige startet es mit "
        "QT_QPA_PLATFORM=offscreen.\n",
        stderr);
    return 1;
  }

  // Where the display named cannot be opened, Qt gives up with a core dump
  // after five lines of English; this ends with one line saying which.
  tictac::DisplayFailureGuard guard;
  QApplication app(argc, argv);
  guard.release();
  // Qt's accessibility bridge would wait for ever for a D-Bus thread that
  // cannot be started (under a tight limit on address space): say so and
  // end instead.
  if (!tictac::canStartThread()) {
    std::fputs(
        "tictactoe: Zu wenig Speicher: Tic-Tac-Toe kann keinen weiteren Thread starten "
        "(ist der Adressraum mit ulimit -v begrenzt?).\n",
        stderr);
    return 1;
  }
  int status = 0;
  {
    tictac::Program program;
    program.window().show();
    status = QApplication::exec();
  }
  // Qt 6.4's Wayland client can deadlock as it disconnects from the
  // compositor: its event thread waits in wl_display_read_events() for a
  // read that no thread will make, and the display's destructor waits for
  // that thread, for ever (seen in 2 of 280 closes by the compositor).
  // The window is gone and nothing is left to save, so on Wayland the
  // program ends here and leaves the connection to the kernel.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
