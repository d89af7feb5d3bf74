// SPDX-License-Identifier: GPL-3.0-or-later
// The game's only window: it builds the side panel with the controls, the
// score and the help text, puts the board beside it, and wires them to the
// game and the computer.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "game/game.h"
#include "game/random.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace tictac {

class Announcer;
class BoardView;
class ClockLabel;
class IntelligenceField;
class ScoreView;

// The circle replies this long after the cross's move, as the program
// always has: one beat of its 50 ms clock.
inline constexpr int kReplyDelayMs = 50;
// The window's largest side in device pixels, at any scale.
inline constexpr int kMaxDeviceSide = 8192;
// A series plays kSeriesStepsPerTick steps (a step is a circle's move and
// the cross's reply) every kSeriesTickMs, about a frame of a 60 Hz display,
// and the board is painted once a tick. 9999 draws (49995 steps) then take
// 6.0 s: long enough to watch and to stop, short enough to wait for, as a
// series took on X before. The pace is the timer's, not the screen's: a
// faster display would run the series faster, and the offscreen platform
// has no frames. The step count is no multiple of a game's five steps, so
// successive frames show the games at different stages.
inline constexpr int kSeriesTickMs = 16;
inline constexpr int kSeriesStepsPerTick = 133;
// A running series tells screen readers of the board and the tally this
// often at most, and of its last state always.
inline constexpr int kSeriesNoticeGapMs = 300;

// Every control carries an object name of the same spelling as its member
// (without the prefix), so tests and accessibility tools find it.
class MainWindow final : public QMainWindow {
  Q_OBJECT
 public:
  // The generator is the program's; tests pass their own to play with
  // chosen draws.
  explicit MainWindow(Random& random, QWidget* parent = nullptr);

  const Game& game() const { return m_game; }
  const GameState& state() const { return m_game.state(); }
  // Puts a position on the board in `phase`, as a test or tool starts from.
  void setUpPosition(const Board& board, Phase phase);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void createControls();
  void wireControls();

  // What each control does to the game.
  void newGame();
  void startNewGame();
  void pressSeries();
  // "Abbruch", "Neues Spiel" during a series: its game played out and
  // counted, and the series ended.
  void stopSeries();
  void chooseCell(int index);
  // The timers' work: the circle's reply, a frame of the series, the clock.
  void replyToCross();
  void playSeriesFrame();
  void showClock();

  // Shows what the game holds now and runs the timers its phase needs.
  void showState();
  int intelligence() const;

  Random& m_random;
  Game m_game;

  // The controls, owned by the window through Qt's parent chain.
  QPushButton* m_newGameButton = nullptr;
  QCheckBox* m_computerBeginsBox = nullptr;
  IntelligenceField* m_intelligenceField = nullptr;
  ClockLabel* m_clockLabel = nullptr;
  QLabel* m_resultLabel = nullptr;
  ScoreView* m_scoreView = nullptr;
  QPushButton* m_seriesButton = nullptr;
  BoardView* m_boardView = nullptr;
  Announcer* m_announcer = nullptr;

  // Children of the window, so that tools find them by their names.
  QTimer m_replyTimer{this};
  QTimer m_seriesTimer{this};
  QTimer m_clockTimer{this};
  // How long the current game has run, and since when screen readers were
  // last told of a running series.
  QElapsedTimer m_gameTime;
  QElapsedTimer m_seriesTold;
  bool m_shown = false;
};

}  // namespace tictac
