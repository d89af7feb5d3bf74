// SPDX-License-Identifier: GPL-3.0-or-later
// From the start of the process to the first painted board, as the user
// starts the program: main()'s own set-up, quit once the board view's first
// paint is done. Run alone with --once; without it, it runs itself and the
// floor program (bench_floor: a plain Qt window with a button, a check box,
// a spin box and a label) in turn, and reports CPU time and peak memory of
// each, with the medians of the ratios pair by pair, so a machine whose
// speed drifts still compares fairly.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/child_process.h"
#include "window/mainwindow.h"
#include "window/startup.h"

namespace {

class QuitAfterFirstPaint final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || m_done) return false;
    m_done = true;
    const bool handled = watched->event(event);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return handled;
  }

 private:
  bool m_done = false;
};

int startOnce(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tictac::Program program;
  QuitAfterFirstPaint quit;
  program.window().findChild<QWidget*>(QStringLiteral("boardView"))->installEventFilter(&quit);
  program.window().show();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return startOnce(argc, argv);

  const int runs = std::getenv("TICTAC_BENCH_RUNS") ? std::atoi(std::getenv("TICTAC_BENCH_RUNS"))
                                                    : 21;
  std::vector<std::string> game{"/proc/self/exe", "--once"};
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) > 0) game[0] = self;
  const std::vector<std::string> floor{TICTAC_FLOOR};
  std::vector<double> cpu, peak, floorCpu, floorPeak, cpuRatio, peakRatio;
  // One run of each first, uncounted, so both start with warm caches.
  tictac::bench::runChild(game, {}, true);
  tictac::bench::runChild(floor, {}, true);
  for (int i = 0; i < runs; ++i) {
    const tictac::bench::ChildRun a = tictac::bench::runChild(game, {}, true);
    if (!a.ok) {
      std::fprintf(stderr, "the program's start-up failed\n");
      return 1;
    }
    cpu.push_back(a.cpuMs);
    peak.push_back(a.peakMiB);
    const tictac::bench::ChildRun b = tictac::bench::runChild(floor, {}, true);
    if (!b.ok) {
      std::fprintf(stderr, "the floor program failed\n");
      return 1;
    }
    floorCpu.push_back(b.cpuMs);
    floorPeak.push_back(b.peakMiB);
    cpuRatio.push_back(a.cpuMs / b.cpuMs);
    peakRatio.push_back(a.peakMiB / b.peakMiB);
  }
  using tictac::bench::median;
  std::printf("start-up to the first painted board, %d runs, medians\n", runs);
  std::printf("  game     CPU %6.1f ms   peak %5.1f MiB\n", median(cpu), median(peak));
  std::printf("  floor    CPU %6.1f ms   peak %5.1f MiB\n", median(floorCpu), median(floorPeak));
  std::printf("  game / floor, pair by pair: CPU %.3f, peak %.3f\n", median(cpuRatio),
              median(peakRatio));
  return 0;
}
