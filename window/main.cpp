// Tic-Tac-Toe: start-up.
#include <QApplication>

#include "game/random.h"
#include "window/utictac.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tic-Tac-Toe"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tic-Tac-Toe"));

  tictac::TMersenneRandom random;
  tictac::TSystemTicks ticks;
  tictac::Tftictac ftictac(random, ticks);
  ftictac.show();
  return QApplication::exec();
}
