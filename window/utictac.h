// The game's only window: the side panel with the controls, the score and
// the help text, and the board filling the rest.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <array>

#include "computer/computer.h"
#include "game/game.h"
#include "window/accessibility.h"
#include "window/painting.h"
#include "window/paintbox.h"
#include "window/services.h"

namespace tictac {

class Tftictac final : public QWidget,
                       private TGameView,
                       private TControls,
                       private TBoardCells {
  Q_OBJECT
 public:
  // The generator and the tick counter are the program's; tests pass their
  // own to play with chosen draws and a chosen clock.
  Tftictac(TRandom& random, TTickCounter& ticks, QWidget* parent = nullptr);
  ~Tftictac() override;

  TGame& Game() { return game_; }
  const TGameState& State() const { return game_.State; }

  // The two settings as the game reads them.
  bool ComputerBegins() override;
  int Intelligence() override;

  // The components, in the order the form declares them.
  QWidget* Panel5;
  QWidget* Panel2;
  QWidget* Panel3;
  QPushButton* Button1;
  QLabel* Label1;
  QLabel* Label2;
  TPaintBox* pb2;
  QCheckBox* CheckBox1;
  QWidget* Panel1;
  TPaintBox* pb1;
  QTimer* Timer1;
  QLabel* Label3;
  QLabel* Label4;
  QPushButton* Button2;
  QLabel* Label5;
  QSpinBox* Spin1;
  QListWidget* Liste;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateComponents();
  void FormCreate();
  void FormShow();
  void Button1Click();
  void Button2Click();
  void pb1MouseDown(QMouseEvent* event);
  void pb1Paint(QPainter& painter, const QRegion& dirty);
  void pb2Paint(QPainter& painter);
  void Timer1Timer();
  void DescribeScore();

  // TGameView
  void SetTimerRunning(bool running) override;
  void DrawBoard() override;
  void DrawScore() override;
  void ShowClock(const std::string& text) override;
  void ShowResult(const std::string& text) override;
  void ShowSeriesRunning(bool running) override;
  void ProcessPendingEvents() override;

  // TBoardCells
  const TBoard& CellsBoard() const override;
  QRect CellRect(int n) const override;
  void PressCell(int n) override;

  TLocaleTimeFormat timeFormat_;
  TGame game_;
  TListeBook book_;
  TComputer computer_;
  bool shown_ = false;
  TBoardRenderer boardRenderer_;
  // The board and score as last asked for. The views paint these, not the
  // game's: a move the game made without asking for a repaint (the
  // last circle of a full series game) must not appear in a paint the window
  // system asks for, and then outlive the next request, which redraws only
  // the cells that changed.
  TBoard shownBoard_ = kEmptyBoard;
  QSize shownSize_;
  std::array<int, 3> shownScore_{0, 0, 0};  // crosses, draws, circles
};

// Positions of the side panel's controls, and the help text.
inline constexpr int kSidePanelWidth = 201;
extern const char* const kHelpText;

}  // namespace tictac
