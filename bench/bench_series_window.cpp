// A whole 9999-game series in the real window on whatever platform Qt runs
// on (offscreen in `make bench`), with every position painted and every
// event pump the series makes. Reports games per second, the share of the
// time spent painting, and the longest stretch in which no event was handled.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

#include "game/random.h"
#include "window/mainwindow.h"

namespace {

// Times the paint events and the gaps between any two events.
class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    const qint64 start = clock.nsecsElapsed();
    if (lastEventEnd > 0) longestGap = std::max(longestGap, start - lastEventEnd);
    const bool paint = event->type() == QEvent::Paint;
    const bool topLevel = depth++ == 0;
    const bool result = QApplication::notify(receiver, event);
    --depth;
    const qint64 end = clock.nsecsElapsed();
    if (paint) {
      paintNs += end - start;
      ++paints;
      if (receiver == boardView) {
        boardNs += end - start;
        ++boardPaints;
      }
    }
    if (topLevel) lastEventEnd = end;
    return result;
  }

  QElapsedTimer clock;
  qint64 lastEventEnd = 0;
  qint64 longestGap = 0;
  qint64 paintNs = 0;
  long paints = 0;
  const QObject* boardView = nullptr;
  qint64 boardNs = 0;
  long boardPaints = 0;
  int depth = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
  tictac::MersenneRandom random;
  tictac::SystemTicks ticks;
  tictac::MainWindow window(random, ticks);
  window.show();
  QApplication::processEvents();
  random.Seed(20261215);
  app.boardView = window.findChild<QWidget*>(QStringLiteral("boardView"));

  app.clock.start();
  app.lastEventEnd = 0;
  const qint64 start = app.clock.nsecsElapsed();
  window.findChild<QPushButton*>(QStringLiteral("seriesButton"))->click();  // runs the series to its 9999 draws
  const double seconds = (app.clock.nsecsElapsed() - start) / 1e9;

  const tictac::GameState& s = window.state();
  const int games = s.crossWins + s.draws + s.circleWins;
  std::printf("platform        %s, device pixel ratio %.2f\n",
              qPrintable(QGuiApplication::platformName()), window.devicePixelRatioF());
  std::printf("games           %d (crosses %d, draws %d, circles %d)\n", games,
              s.crossWins, s.draws, s.circleWins);
  std::printf("time            %.2f s, %.0f games/s\n", seconds, games / seconds);
  std::printf("paint events    %ld, %.1f us each, %.1f%% of the time\n", app.paints,
              app.paintNs / 1e3 / std::max(1L, app.paints), 100.0 * app.paintNs / 1e9 / seconds);
  std::printf("  board view    %ld, %.1f us each\n", app.boardPaints,
              app.boardNs / 1e3 / std::max(1L, app.boardPaints));
  std::printf("longest gap     %.2f ms between two handled events\n", app.longestGap / 1e6);
  return 0;
}
