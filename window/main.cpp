// SPDX-License-Identifier: GPL-3.0-or-later
// Tic-Tac-Toe: start-up.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "window/mainwindow.h"
#include "window/startup.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> answered = tictac::answerHelpOrVersion(argc, argv)) return *answered;
  qInstallMessageHandler(tictac::guardDisplayMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(nullptr);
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
    if (!tictac::acceptArguments()) return 1;
    program.window().show();
    status = QApplication::exec();
  }
  // A fault of QtWayland's client, for which no Qt bug report was found:
  // as it disconnects, the display's destructor stops its event thread
  // (EventThread::stop() waits for it), while that thread waits in
  // wl_display_read_events() for a read that no other thread will make,
  // probably the frame queue's thread, which is stopped only after it
  // (seen with Qt 6.4 in 2 of 280 closes by the compositor). That teardown
  // is unchanged up to QtWayland 6.8.0, so no Qt version is known to be
  // free of it and the exit holds for all. The window is gone
  // and nothing is left to save, so on Wayland the program ends here and
  // leaves the connection to the kernel.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
