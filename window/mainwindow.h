// SPDX-License-Identifier: GPL-3.0-or-later
// The game's only window: it builds the side panel with the controls, the
// score and the help text, puts the board beside it, and wires them to the
// game and the computer.
#pragma once

#include <QElapsedTimer>
#include <QSize>
#include <QTimer>
#include <QWidget>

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

// Every control carries an object name of the same spelling as its member
// (without the prefix), so tests and accessibility tools find it.
class MainWindow final : public QWidget {
  Q_OBJECT
 public:
  // The generator is the program's; tests pass their own to play with
  // chosen draws.
  explicit MainWindow(Random& random, QWidget* parent = nullptr);
  ~MainWindow() override;

  const Game& game() const { return m_game; }
  const GameState& state() const { return m_game.state(); }
  // Puts a position on the board in `phase`, as a test or tool starts from.
  void setUpPosition(const Board& board, Phase phase);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void wireControls();

  // What each control does to the game.
  void newGame();
  void startNewGame();
  void pressSeries();
  void chooseCell(int index);
  // The timers' work: the circle's reply, the next series step, the clock.
  void replyToCross();
  void playSeriesStep();
  void showClock();

  // Shows what the game holds now and runs the timers its phase needs;
  // `board` false leaves the board view as it is.
  void showState(bool board = true);
  // After a series: a new game or series asked for meanwhile.
  void startQueued();
  int intelligence() const;

  Random& m_random;
  Game m_game;

  // The controls, owned by the window through Qt's parent chain.
  QWidget* m_sidePanel = nullptr;
  QPushButton* m_newGameButton = nullptr;
  QCheckBox* m_computerBeginsBox = nullptr;
  QLabel* m_intelligenceLabel = nullptr;
  IntelligenceField* m_intelligenceField = nullptr;
  ClockLabel* m_clockLabel = nullptr;
  QLabel* m_resultsHeading = nullptr;
  QLabel* m_resultLabel = nullptr;
  ScoreView* m_scoreView = nullptr;
  QLabel* m_helpText = nullptr;
  QPushButton* m_seriesButton = nullptr;
  BoardView* m_boardView = nullptr;
  Announcer* m_announcer = nullptr;

  // Children of the window, so that tools find them by their names.
  QTimer m_replyTimer{this};
  QTimer m_seriesTimer{this};
  QTimer m_clockTimer{this};
  // How long the current game has run.
  QElapsedTimer m_gameTime;
  bool m_shown = false;
  // The window's paints are under way, which a close must not cut short.
  bool m_painting = false;
};

// The help text the side panel shows.
extern const char* const kHelpText;

}  // namespace tictac
