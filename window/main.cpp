// Tic-Tac-Toe: start-up.
#include <QApplication>
#include <QIcon>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "game/random.h"
#include "window/commandline.h"
#include "window/startup.h"
#include "window/mainwindow.h"

namespace {

// Qt aborts with a core dump when it finds no display; say plainly what
// is missing instead.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  const tictac::CommandLine commandLine = tictac::ReadCommandLine(argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  if (!commandLine.platformGiven && !HasDisplay()) {
    std::fputs(
        "tictactoe: Tic-Tac-Toe braucht eine grafische Anzeige (DISPLAY oder "
        "WAYLAND_DISPLAY ist nicht gesetzt); ohne Anzeige startet es mit "
        "QT_QPA_PLATFORM=offscreen.\n",
        stderr);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tic-Tac-Toe"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tic-Tac-Toe"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/de.tictactoe.tictactoe.svg")));
  QGuiApplication::setDesktopFileName(QStringLiteral("de.tictactoe.tictactoe"));

  // Qt's own texts (the spin field's context menu and the like) in German.
  QTranslator qtTexts;
  tictac::InstallGermanQtTexts(qtTexts);

  tictac::MersenneRandom random;
  tictac::SystemTicks ticks;
  tictac::MainWindow window(random, ticks);
  window.show();
  return QApplication::exec();
}
