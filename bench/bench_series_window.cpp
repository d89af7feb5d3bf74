// SPDX-License-Identifier: GPL-3.0-or-later
// A whole 9999-draw series in the real window on whatever platform Qt runs
// on (offscreen in `make bench`): the series button clicked, then the event
// loop left to run the series as the program runs it, until the series is
// over. Reports how long the series took, the process's CPU time during it
// per game, the paint events, and the longest event the loop handled (how
// long a click would wait at worst). Then a second series is
// closed half a second in, as a window manager's close does, and the time
// from the close to the event loop's end is reported. Without arguments it
// runs itself at the scale factors 1 and 2; with --once, at the scale Qt
// is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

#include "bench/child_process.h"
#include "game/random.h"
#include "window/mainwindow.h"

namespace {

// The process's CPU time so far, all threads, in seconds.
double processCpu() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Counts the paint events and times the longest event, and ends the event
// loop once `finished` holds after an event.
class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    const qint64 start = clock.nsecsElapsed();
    if (event->type() == QEvent::Paint) ++(receiver == boardView ? boardPaints : paints);
    const bool topLevel = depth++ == 0;
    const bool result = QApplication::notify(receiver, event);
    --depth;
    if (topLevel) {
      const qint64 end = clock.nsecsElapsed();
      longestEvent = std::max(longestEvent, end - start);
      if (finished && !finishedAt && finished()) {
        finishedAt = end;
        QCoreApplication::exit(0);
      }
    }
    return result;
  }

  QElapsedTimer clock;
  qint64 longestEvent = 0;
  long paints = 0;
  long boardPaints = 0;
  const QObject* boardView = nullptr;
  int depth = 0;
  std::function<bool()> finished;
  qint64 finishedAt = 0;
};

int runOnce(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
  tictac::MersenneRandom random(20261215);
  tictac::MainWindow window(random);
  window.show();
  // The first game's start and the window's first paint are not the
  // series'.
  QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
  QApplication::exec();
  app.boardView = window.findChild<QWidget*>(QStringLiteral("boardView"));
  auto* seriesButton = window.findChild<QPushButton*>(QStringLiteral("seriesButton"));
  const QString caption = seriesButton->text();

  app.clock.start();
  const double cpuStart = processCpu();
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
  const double seconds = static_cast<double>(app.finishedAt) / 1e9;
  const double cpu = processCpu() - cpuStart;

  const tictac::Score& s = window.state().score;
  const int games = s.crossWins + s.draws + s.circleWins;
  std::printf("platform        %s, device pixel ratio %.2f\n",
              qPrintable(QGuiApplication::platformName()), window.devicePixelRatioF());
  std::printf("games           %d (crosses %d, draws %d, circles %d)\n", games, s.crossWins,
              s.draws, s.circleWins);
  std::printf("series          %.2f s, %.0f games/s\n", seconds, games / seconds);
  std::printf("CPU             %.2f s, %.1f us a game\n", cpu, cpu * 1e6 / games);
  std::printf("paint events    %ld of the board view, %ld others\n", app.boardPaints, app.paints);
  std::printf("longest event   %.2f ms\n", static_cast<double>(app.longestEvent) / 1e6);

  // A series closed in its course: the loop must end at once.
  app.finished = nullptr;
  seriesButton->click();
  QElapsedTimer sinceClose;
  QTimer::singleShot(500, &window, [&] {
    sinceClose.start();
    window.close();
  });
  QApplication::exec();
  std::printf("close           the event loop ended %.2f ms after the close\n",
              static_cast<double>(sinceClose.nsecsElapsed()) / 1e6);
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
