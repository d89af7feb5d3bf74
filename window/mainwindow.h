// SPDX-License-Identifier: GPL-3.0-or-later
// The game's only window: the side panel with the controls, the score and
// the help text, and the board filling the rest.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <array>

#include "computer/computer.h"
#include "game/game.h"
#include "window/accessibility.h"
#include "window/painting.h"
#include "window/paintbox.h"
#include "window/services.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace tictac {

// Every control carries an object name of the same spelling as its member
// (without the underscore), so tests and accessibility tools find it.
class MainWindow final : public QWidget,
                         private GameView,
                         private Controls,
                         private BoardCells {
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
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void PlayClickedCell(QMouseEvent* event);
  void PaintBoardView(QPainter& painter, const QRegion& dirty);
  void PaintScoreView(QPainter& painter, const QRegion& dirty);
  // The game's counts: crosses, draws, circles.
  std::array<int, 3> Counts() const;
  // The board's keys: arrows move the keyboard's cell, Space and the digits
  // play. False for a key the board leaves to the window.
  bool PlayBoardKey(const QKeyEvent& event);
  void MoveFocusCell(int n);
  // Asks for a repaint of the focus frame where it stands.
  void UpdateFocusFrame();
  // Tells assistive technology what changed on the board and the score
  // since it was last told, and what the computer did. During a series,
  // at most once per kSeriesNoticeGapMs, and the last state always.
  void TellAssistiveTechSoon();
  void TellAssistiveTech();

  // GameView
  void SetTimerRunning(bool running) override;
  void DrawBoard() override;
  void DrawScore() override;
  void ShowClock(const std::string& text) override;
  void ShowResult(const std::string& text) override;
  void ShowSeriesRunning(bool running) override;
  void ProcessPendingEvents() override;

  // BoardCells
  const Board& CellsBoard() const override;
  QRect CellRect(int n) const override;
  void PressCell(int n) override;
  int FocusCell() const override { return focusCell_; }

  // The controls, owned by the window through Qt's parent chain.
  QWidget* sidePanel_ = nullptr;
  QPushButton* newGameButton_ = nullptr;
  QCheckBox* computerBeginsBox_ = nullptr;
  QLabel* intelligenceLabel_ = nullptr;
  QSpinBox* intelligenceField_ = nullptr;
  QLabel* clockLabel_ = nullptr;
  QLabel* resultsHeading_ = nullptr;
  QLabel* resultLabel_ = nullptr;
  PaintBox* scoreView_ = nullptr;
  QLabel* helpText_ = nullptr;
  QPushButton* seriesButton_ = nullptr;
  QListWidget* openingBookList_ = nullptr;
  PaintBox* boardView_ = nullptr;
  QTimer* turnTimer_ = nullptr;
  // Shows nothing; what it announces, screen readers speak.
  QWidget* announcer_ = nullptr;
  QTimer* noticeTimer_ = nullptr;

  LocaleTimeFormat timeFormat_;
  Game game_;
  ListWidgetBook book_;
  Computer computer_;
  bool shown_ = false;
  BoardRenderer boardRenderer_;
  // What the board view shows, cell by cell, as its paints left it; a cell
  // painted in part, or not yet, is unknown. Repaint requests compare the
  // game's board with this.
  static constexpr char kUnknownCell = '?';
  Board screenBoard_ = Board(9, kUnknownCell);
  QSize screenSize_;
  // The counts as last painted.
  static constexpr int kUnknownCount = -1;
  std::array<int, 3> shownScore_{kUnknownCount, kUnknownCount, kUnknownCount};
  // The cell the keyboard is on, 1..9.
  int focusCell_ = 1;
  // The board and result assistive technology was last told of, and when.
  Board toldBoard_ = kEmptyBoard;
  std::string toldResult_;
  QElapsedTimer sinceNotice_;
};

// A running series changes the board thousands of times a second; screen
// readers hear of it this often at most.
inline constexpr int kSeriesNoticeGapMs = 300;

// The side panel's width, and the help text it shows.
inline constexpr int kSidePanelWidth = 201;
extern const char* const kHelpText;

}  // namespace tictac
