// From the start of the process to the first painted board: the window as
// the program makes it, timed until the board view's first paint is done.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>

#include "game/random.h"
#include "window/mainwindow.h"

namespace {

// Milliseconds since the kernel started this process (10 ms resolution).
double MsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  for (int i = 0; i < 22 && stat >> field; ++i) {
  }
  const double started = std::stod(field) / sysconf(_SC_CLK_TCK);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (now.tv_sec + now.tv_nsec / 1e9 - started) * 1000.0;
}

class FirstPaint final : public QObject {
 public:
  explicit FirstPaint(QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      const bool handled = watched->event(event);
      std::printf("first board paint  %.1f ms after main(), %.0f ms after the process started\n",
                  clock_.nsecsElapsed() / 1e6, MsSinceProcessStart());
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      return handled;
    }
    return false;
  }

 private:
  QElapsedTimer& clock_;
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QElapsedTimer clock;
  clock.start();
  QApplication app(argc, argv);
  const double appMs = clock.nsecsElapsed() / 1e6;
  tictac::MersenneRandom random;
  tictac::SystemTicks ticks;
  tictac::MainWindow window(random, ticks);
  const double windowMs = clock.nsecsElapsed() / 1e6;
  FirstPaint firstPaint(clock);
  window.findChild<QWidget*>(QStringLiteral("boardView"))->installEventFilter(&firstPaint);
  window.show();
  std::printf("application        %.1f ms\nwindow created     %.1f ms\n", appMs, windowMs);
  return QApplication::exec();
}
