// SPDX-License-Identifier: GPL-3.0-or-later
// The 50 ms timer that gives the computer its turns and runs the clock. It
// runs exactly while a game is active, its ticks keep the phase of its
// start, and it wakes only for the ticks that change something.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include "computer/computer.h"
#include "computer/turnschedule.h"

namespace tictac {

class TurnTimer final : public QTimer {
  Q_OBJECT
 public:
  TurnTimer(Game& game, Computer& computer, QObject* parent);

  // Starts the ticks from now, or stops them.
  void SetRunning(bool running);
  // Something may have changed what the coming ticks do (the player has
  // moved): wakes on the tick the game now needs next.
  void Reschedule();

 private:
  void Tick();
  // The latest tick whose time has come.
  int PassedTick() const;

  Computer& computer_;
  TurnSchedule schedule_;
  QElapsedTimer sinceStart_;
  int planned_ = 0;  // the tick the timer is set for
};

}  // namespace tictac
