// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick the benchmarks hold the game against: what any Qt Widgets
// program of the same kind costs. One window of the game's size with a
// button, a check box, a spin box and a label, so that the fonts and the
// style load as they do for the game, and a white area where the board
// would be. By default it quits once that area has painted, so its start-up
// can be timed to the same point as the game's; with --stay it stays open,
// doing nothing, for the idle benchmark; with --clock it stays open and, as
// any Qt program with a clock would, sets a label to the time it has run
// once a second: the least a clock costs while nothing else happens.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "window/layout.h"

namespace {

class WhiteArea final : public QWidget {
 public:
  WhiteArea(bool quitAfterPaint, QWidget* parent)
      : QWidget(parent), m_quitAfterPaint(quitAfterPaint) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Quit from the event loop, not from inside the paint, so the paint
    // reaches the window system as the game's first paint does.
    if (m_quitAfterPaint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }

 private:
  bool m_quitAfterPaint;
};

}  // namespace

int main(int argc, char* argv[]) {
  bool stay = false;
  bool clock = false;
  for (int i = 1; i < argc; ++i) {
    clock = clock || std::strcmp(argv[i], "--clock") == 0;
    stay = stay || clock || std::strcmp(argv[i], "--stay") == 0;
  }

  QApplication app(argc, argv);
  // The game's window size and roughly its controls' places: the panel on
  // the left, the board filling the rest.
  QWidget window;
  window.resize(tictac::layout::kWindowSize);
  auto* button = new QPushButton(QStringLiteral("Neues Spiel"), &window);
  button->setGeometry(tictac::layout::kNewGameButton);
  auto* checkBox = new QCheckBox(QStringLiteral("Computer beginnt"), &window);
  checkBox->setGeometry(tictac::layout::kComputerBeginsBox);
  auto* spinBox = new QSpinBox(&window);
  spinBox->setGeometry(tictac::layout::kIntelligenceField);
  auto* label = new QLabel(QStringLiteral("Ergebnisse"), &window);
  label->move(tictac::layout::kResultsHeading.topLeft());
  auto* area = new WhiteArea(!stay, &window);
  area->setGeometry(tictac::layout::kBoardView);
  QTimer ticks;
  if (clock) {
    auto* time = new QLabel(QStringLiteral("00:00:00"), &window);
    time->move(tictac::layout::kClockLabel);
    int seconds = 0;
    QObject::connect(&ticks, &QTimer::timeout, time, [time, &seconds] {
      time->setText(QTime(0, 0).addSecs(++seconds).toString(QStringLiteral("HH:mm:ss")));
    });
    ticks.start(1000);
  }
  window.show();
  return QApplication::exec();
}
