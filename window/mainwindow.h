// SPDX-License-Identifier: GPL-3.0-or-later
// The game's only window: it builds the side panel with the controls, the
// score and the help text, puts the board beside it, and wires them to the
// game and the computer.
#pragma once

#include <QWidget>

#include "computer/computer.h"
#include "game/game.h"
#include "window/services.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tictac {

class Announcer;
class BoardView;
class ClockView;
class IntelligenceField;
class ScoreView;
class TurnTimer;

// Every control carries an object name of the same spelling as its member
// (without the underscore), so tests and accessibility tools find it.
class MainWindow final : public QWidget, private GameView, private Controls {
  Q_OBJECT
 public:
  // The generator and the tick counter are the program's; tests pass their
  // own to play with chosen draws and a chosen clock.
  MainWindow(Random& random, TickCounter& ticks, QWidget* parent = nullptr);
  ~MainWindow() override;

  Game& game() { return game_; }
  const GameState& state() const { return game_.state(); }

  // The two settings as the game reads them.
  bool ComputerBegins() override;
  int Intelligence() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void WireControls();

  // GameView: each request goes to the control that shows it.
  void SetTimerRunning(bool running) override;
  void DrawBoard() override;
  void DrawScore() override;
  void ShowClock(const std::string& text) override;
  void ShowResult(const std::string& text) override;
  void ShowSeriesRunning(bool running) override;
  void ProcessPendingEvents() override;

  // The controls, owned by the window through Qt's parent chain.
  QWidget* sidePanel_ = nullptr;
  QPushButton* newGameButton_ = nullptr;
  QCheckBox* computerBeginsBox_ = nullptr;
  QLabel* intelligenceLabel_ = nullptr;
  IntelligenceField* intelligenceField_ = nullptr;
  ClockView* clockView_ = nullptr;
  QLabel* resultsHeading_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  ScoreView* scoreView_ = nullptr;
  QLabel* helpText_ = nullptr;
  QPushButton* seriesButton_ = nullptr;
  QListWidget* openingBookList_ = nullptr;
  BoardView* boardView_ = nullptr;
  TurnTimer* turnTimer_ = nullptr;
  Announcer* announcer_ = nullptr;

  LocaleTimeFormat timeFormat_;
  Game game_;
  ListWidgetBook book_;
  Computer computer_;
  bool shown_ = false;
};

// The help text the side panel shows.
extern const char* const kHelpText;

}  // namespace tictac
