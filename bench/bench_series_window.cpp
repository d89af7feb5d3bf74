// SPDX-License-Identifier: GPL-3.0-or-later
// A whole 9999-draw series in the real window on whatever platform Qt runs
// on (offscreen in `make bench`): the series button clicked, then the event
// loop left to run the series' steps, paint every position and handle
// whatever else comes, until the series is over. Reports games per second,
// the share of the time spent painting, the longest stretch in which no
// event was handled, and the bytes the paints write per game against the
// rate this machine fills memory at: the most games a second that writing
// alone allows. Without arguments it runs itself at the scale factors 1 and
// 2; with --once, one series at the scale Qt is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bench/child_process.h"
#include "game/random.h"
#include "window/mainwindow.h"

namespace {

// Times the paint events and the gaps between any two events, and ends the
// event loop once `finished` holds after an event.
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
      const qreal dpr = static_cast<QWidget*>(receiver)->devicePixelRatioF();
      for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
        bytesWritten += static_cast<qint64>(r.width() * dpr) *
                        static_cast<qint64>(r.height() * dpr) * 4;
      if (receiver == boardView) {
        boardNs += end - start;
        ++boardPaints;
      }
    }
    if (topLevel) {
      ++events;
      lastEventEnd = end;
      if (finished && !finishedAt && finished()) {
        finishedAt = end;
        QCoreApplication::exit(0);
      }
    }
    return result;
  }

  QElapsedTimer clock;
  qint64 lastEventEnd = 0;
  qint64 longestGap = 0;
  qint64 paintNs = 0;
  long paints = 0;
  long events = 0;
  qint64 bytesWritten = 0;  // device pixels of the painted regions, 4 bytes each
  const QObject* boardView = nullptr;
  qint64 boardNs = 0;
  long boardPaints = 0;
  int depth = 0;
  std::function<bool()> finished;
  qint64 finishedAt = 0;
};

// Bytes a second that filling an image of `size` device pixels writes: the
// rate no paint that writes each pixel once into a backing store of that
// size can beat.
double fillRate(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QElapsedTimer clock;
  clock.start();
  int fills = 0;
  while (clock.nsecsElapsed() < 300'000'000) image.fill(++fills % 2 ? Qt::white : Qt::gray);
  return static_cast<double>(image.sizeInBytes()) * fills / (clock.nsecsElapsed() / 1e9);
}

int runOnce(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
  tictac::MersenneRandom random(20261215);
  tictac::MainWindow window(random);
  window.show();
  // The first game's start and the window's first paint are not the
  // series'.
  QApplication::processEvents();
  app.boardView = window.findChild<QWidget*>(QStringLiteral("boardView"));
  auto* seriesButton = window.findChild<QPushButton*>(QStringLiteral("seriesButton"));
  const QString caption = seriesButton->text();

  app.clock.start();
  app.lastEventEnd = 0;
  const qint64 start = app.clock.nsecsElapsed();
  seriesButton->click();
  if (window.state().phase != tictac::Phase::Series) {
    std::fprintf(stderr, "the series did not start\n");
    return 1;
  }
  // Over once the draws reach the limit; the button says so again.
  app.finished = [&] {
    return window.state().phase == tictac::Phase::Over && seriesButton->text() == caption;
  };
  QApplication::exec();
  const double seconds = (app.finishedAt - start) / 1e9;

  const tictac::Score& s = window.state().score;
  const int games = s.crossWins + s.draws + s.circleWins;
  std::printf("platform        %s, device pixel ratio %.2f\n",
              qPrintable(QGuiApplication::platformName()), window.devicePixelRatioF());
  std::printf("games           %d (crosses %d, draws %d, circles %d)\n", games, s.crossWins,
              s.draws, s.circleWins);
  std::printf("time            %.2f s, %.0f games/s\n", seconds, games / seconds);
  std::printf("events          %ld handled, %.1f a game\n", app.events,
              static_cast<double>(app.events) / games);
  std::printf("paint events    %ld, %.1f us each, %.1f%% of the time\n", app.paints,
              app.paintNs / 1e3 / std::max(1L, app.paints), 100.0 * app.paintNs / 1e9 / seconds);
  std::printf("  board view    %ld, %.1f us each\n", app.boardPaints,
              app.boardNs / 1e3 / std::max(1L, app.boardPaints));
  std::printf("longest gap     %.2f ms between two handled events\n", app.longestGap / 1e6);
  const double perGame = static_cast<double>(app.bytesWritten) / games;
  const double fill = fillRate(window.size() * window.devicePixelRatioF());
  std::printf(
      "written         %.0f KiB per game; filling memory runs at %.1f GB/s, "
      "so writing alone allows %.0f games/s\n",
      perGame / 1024, fill / 1e9, fill / perGame);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return runOnce(argc, argv);
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
  for (const char* scale : {"1", "2"}) {
    std::printf("-- QT_SCALE_FACTOR=%s\n", scale);
    std::fflush(stdout);
    const tictac::bench::ChildRun run = tictac::bench::runChild({self, "--once"},
                                                                {std::string("QT_SCALE_FACTOR=") +
                                                                 scale});
    if (!run.ok) return 1;
    std::printf("process         %.0f ms CPU, peak %.1f MiB\n", run.cpuMs, run.peakMiB);
  }
  return 0;
}
