// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/turntimer.h"

#include <algorithm>

namespace tictac {

TurnTimer::TurnTimer(Game& game, Computer& computer, QObject* parent)
    : QTimer(parent), computer_(computer), schedule_(game) {
  setInterval(kTurnTickMs);
  setTimerType(Qt::PreciseTimer);
  connect(this, &QTimer::timeout, this, &TurnTimer::Tick);
}

void TurnTimer::SetRunning(bool running) {
  if (!running) {
    stop();
    return;
  }
  sinceStart_.start();
  schedule_.Start();
  planned_ = 1;
  start(kTurnTickMs);
}

int TurnTimer::PassedTick() const { return static_cast<int>(sinceStart_.elapsed() / kTurnTickMs); }

void TurnTimer::Reschedule() {
  if (!isActive()) return;
  const int next = schedule_.NextTick(PassedTick());
  if (next == planned_) return;
  planned_ = next;
  // Due at its place in the 50 ms rhythm of the start; a tick overdue
  // comes at once.
  start(static_cast<int>(std::max<qint64>(0, qint64{next} * kTurnTickMs - sinceStart_.elapsed())));
}

void TurnTimer::Tick() {
  const int tick = planned_;
  computer_.ComputerTurn();
  schedule_.Delivered(tick);
  // The turn may have ended the game, which stopped the timer.
  if (!isActive()) return;
  planned_ = 0;
  Reschedule();
}

}  // namespace tictac
