// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <cmath>

#include "window/boardgeometry.h"
#include "window/closing.h"
#include "window/focusframe.h"
#include "window/painting.h"

namespace tictac {

const char* const kHelpText =
    "Spieler (blaues Kreuz) \n"
    "und Computer (roter Kreis) \n"
    "wählen abwechselnd ein \n"
    "freies Feld aus.\n"
    "Dazu ist mit der linken \n"
    "Maustaste auf das Feld zu \n"
    "klicken.\n"
    "Sieger ist, wer in einer Zeile, \n"
    "Spalte oder Diagonale \n"
    "drei Zeichen positionieren \n"
    "kann.";

namespace {

QFont Verdana(int pixelSize, bool bold = false) {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void Colour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* NewLabel(QWidget* parent, int x, int y, const QFont& font,
                 const QColor& colour = Qt::black) {
  auto* label = new QLabel(parent);
  label->move(x, y);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// What a paint of `dirty` left on screen where `area` lies: the value now
// once the area was painted whole; a mix, so unknown, where it was painted
// in part over something else; and what was there where it was not touched.
template <class Value>
void NoteWhatThePaintLeft(const QRegion& dirty, const QRect& area, Value& shown, Value now,
                          Value unknown) {
  if (!dirty.intersects(area)) return;
  if ((QRegion(area) - dirty).isEmpty())
    shown = now;
  else if (shown != now)
    shown = unknown;
}

}  // namespace

MainWindow::MainWindow(Random& random, TickCounter& ticks, QWidget* parent)
    : QWidget(parent),
      openingBookList_(new QListWidget),
      game_(Services{random, ticks, *this, timeFormat_, *this}),
      book_(*openingBookList_),
      computer_(game_, book_) {
  CreateControls();
  game_.StartRun();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  // Before anything asks for the window's accessible interface, which is
  // made once and kept.
  MakeWindowAccessible(this);
  setWindowTitle(QStringLiteral("Tic-Tac-Toe"));
  setFont(Verdana(12));
  // The client area; the frame and title bar are the window manager's.
  resize(953, 714);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  Colour(this, Qt::white);

  // The grey side panel at a fixed width on the left, the board taking the
  // rest of the window whatever its size.
  sidePanel_ = new QWidget(this);
  MakePanelAccessible(sidePanel_);
  // The panel's grey is fixed, so what is drawn on it takes the style's
  // standard light look whatever the desktop's palette: black text and
  // white fields, readable on the grey. Every role is pinned, so a dark
  // palette handed over later does not reach the controls either.
  QPalette light = style()->standardPalette();
  style()->polish(light);
  light.setResolveMask(~QPalette::ResolveMask{0});
  sidePanel_->setPalette(light);
  Colour(sidePanel_, kLightGrey);
  sidePanel_->setFixedWidth(kSidePanelWidth);

  boardView_ = new PaintBox(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(sidePanel_);
  layout->addWidget(boardView_, 1);

  newGameButton_ = new QPushButton(QStringLiteral("Neues Spiel"), sidePanel_);
  newGameButton_->setGeometry(24, 24, 145, 25);
  // Enter clicks it from anywhere but another button (see keyPressEvent).
  newGameButton_->setDefault(true);
  newGameButton_->setAutoDefault(true);

  computerBeginsBox_ = new QCheckBox(QStringLiteral("Computer beginnt"), sidePanel_);
  computerBeginsBox_->setGeometry(24, 60, 145, 17);

  intelligenceLabel_ = NewLabel(sidePanel_, 24, 92, Verdana(12));
  intelligenceLabel_->setText(QStringLiteral("Intelligenz                  %"));
  intelligenceLabel_->resize(151, 14);

  intelligenceField_ = new QSpinBox(sidePanel_);
  intelligenceField_->setGeometry(96, 88, 57, 23);
  intelligenceField_->setRange(0, 100);
  intelligenceField_->setValue(100);

  clockLabel_ = NewLabel(sidePanel_, 64, 116, Verdana(13));
  clockLabel_->setAlignment(Qt::AlignCenter);

  resultsHeading_ = NewLabel(sidePanel_, 16, 140, Verdana(13, true), kNavy);
  resultsHeading_->setText(QStringLiteral("Ergebnisse"));
  resultsHeading_->resize(80, 16);

  resultLabel_ = NewLabel(sidePanel_, 24, 164, Verdana(13));
  resultLabel_->setAlignment(Qt::AlignCenter);

  scoreView_ = new PaintBox(sidePanel_);
  MakeTextViewAccessible(scoreView_);
  scoreView_->setGeometry(8, 192, 185, 169);
  scoreView_->onPaint = [this](QPainter& painter, const QRegion& dirty) {
    PaintScoreView(painter, dirty);
  };

  helpText_ = NewLabel(sidePanel_, 12, 376, Verdana(12));
  helpText_->setText(QString::fromUtf8(kHelpText));
  helpText_->resize(184, 154);
  helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  seriesButton_ = new QPushButton(QStringLiteral("Computer gegen Computer"), sidePanel_);
  seriesButton_->setGeometry(8, 544, 182, 25);
  seriesButton_->setAutoDefault(true);

  // The opening book lives here, out of sight and out of the tab chain.
  openingBookList_->setParent(sidePanel_);
  openingBookList_->setGeometry(24, 584, 121, 97);
  for (const std::string_view item : kOpeningBook)
    openingBookList_->addItem(
        QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  openingBookList_->setFocusPolicy(Qt::NoFocus);
  openingBookList_->hide();

  boardView_->onPaint = [this](QPainter& painter, const QRegion& dirty) {
    PaintBoardView(painter, dirty);
  };
  boardView_->onMouseDown = [this](QMouseEvent* event) { PlayClickedCell(event); };

  // Names for assistive technology where a control's text does not say it.
  intelligenceField_->setAccessibleName(QStringLiteral("Intelligenz"));
  intelligenceField_->setAccessibleDescription(
      QStringLiteral("Intelligenz des Computers in Prozent"));
  clockLabel_->setAccessibleDescription(QStringLiteral("Spielzeit"));
  resultLabel_->setAccessibleDescription(QStringLiteral("Ergebnis des letzten Spiels"));
  scoreView_->setAccessibleName(QStringLiteral("Ergebnisse"));
  SetTextViewText(scoreView_, QStringLiteral("Kreuz 0, unentschieden 0, Kreis 0"));
  resultsHeading_->setBuddy(scoreView_);
  helpText_->setAccessibleDescription(QStringLiteral("Spielregeln"));
  openingBookList_->setAccessibleName(QStringLiteral("Eröffnungsbuch"));
  // Before anything asks the board view for its accessible interface, which
  // is made once and kept.
  MakeBoardAccessible(boardView_, this);
  boardView_->setAccessibleDescription(QStringLiteral(
      "Spielfeld, drei mal drei Felder, spaltenweise gezählt: 1, 2, 3 ist die linke Spalte "
      "von oben nach unten, 1, 4, 7 die obere Zeile. Pfeiltasten wählen ein Feld, die "
      "Leertaste setzt dort das Kreuz, die Ziffern 1 bis 9 setzen es auf das Feld mit "
      "dieser Nummer."));
  // Reached by Tab, last in the chain; a mouse click leaves the focus where
  // it is, so nothing changes for mouse players.
  boardView_->setFocusPolicy(Qt::TabFocus);
  boardView_->installEventFilter(this);

  announcer_ = new QWidget(this);
  announcer_->setGeometry(0, 0, 0, 0);
  MakeAnnouncer(announcer_);
  noticeTimer_ = new QTimer(this);
  noticeTimer_->setSingleShot(true);
  connect(noticeTimer_, &QTimer::timeout, this, [this] { TellAssistiveTech(); });

  turnTimer_ = new QTimer(this);
  turnTimer_->setInterval(50);
  turnTimer_->setTimerType(Qt::PreciseTimer);

  const std::pair<QObject*, const char*> names[] = {
      {sidePanel_, "sidePanel"},
      {newGameButton_, "newGameButton"},
      {computerBeginsBox_, "computerBeginsBox"},
      {intelligenceLabel_, "intelligenceLabel"},
      {intelligenceField_, "intelligenceField"},
      {clockLabel_, "clockLabel"},
      {resultsHeading_, "resultsHeading"},
      {resultLabel_, "resultLabel"},
      {scoreView_, "scoreView"},
      {helpText_, "helpText"},
      {seriesButton_, "seriesButton"},
      {openingBookList_, "openingBookList"},
      {boardView_, "boardView"},
      {turnTimer_, "turnTimer"},
      {announcer_, "announcer"},
  };
  for (const auto& [object, name] : names) object->setObjectName(QLatin1StringView(name));

  // Tab order: the check box, "Neues Spiel", the series button, the spin
  // field, the board.
  setTabOrder(computerBeginsBox_, newGameButton_);
  setTabOrder(newGameButton_, seriesButton_);
  setTabOrder(seriesButton_, intelligenceField_);
  setTabOrder(intelligenceField_, boardView_);

  connect(newGameButton_, &QPushButton::clicked, this, [this] { game_.NewGame(); });
  connect(seriesButton_, &QPushButton::clicked, this, [this] { computer_.RunSeries(); });
  connect(turnTimer_, &QTimer::timeout, this, [this] { computer_.ComputerTurn(); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing starts a game; showing the window again after
  // hiding or minimising it must not touch a game or a series in progress.
  if (shown_) return;
  shown_ = true;
  game_.StartFirstGame();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A series running in its loop stops after its current game, and the
  // event loop can then end.
  game_.Close();
  event->accept();
  // Whatever menu or nested loop is open must not keep the program alive.
  QuitAfterClose();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // The default button: Enter that no focused control took clicks it. A
  // focused button with autoDefault has already clicked itself.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    newGameButton_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == boardView_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (PlayBoardKey(*static_cast<QKeyEvent*>(event))) return true;
        break;
      case QEvent::FocusIn:
        UpdateFocusFrame();
        // Qt names the view itself as the focus once its focus-in is
        // handled; the keyboard's cell takes the focus over after that.
        QMetaObject::invokeMethod(
            this,
            [this] {
              if (boardView_->hasFocus()) NotifyCellFocused(boardView_, focusCell_);
            },
            Qt::QueuedConnection);
        break;
      case QEvent::FocusOut:
        UpdateFocusFrame();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::PlayBoardKey(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const int key = event.key();
  if (key >= Qt::Key_1 && key <= Qt::Key_9) {
    // The game's own numbers: down the columns, 1 2 3 on the left.
    MoveFocusCell(key - Qt::Key_0);
    PressCell(focusCell_);
    return true;
  }
  // Arrows go by what the player sees: a column is three numbers wide.
  const int column = (focusCell_ - 1) / 3;
  const int row = (focusCell_ - 1) % 3;
  switch (key) {
    case Qt::Key_Left:
      if (column > 0) MoveFocusCell(focusCell_ - 3);
      return true;
    case Qt::Key_Right:
      if (column < 2) MoveFocusCell(focusCell_ + 3);
      return true;
    case Qt::Key_Up:
      if (row > 0) MoveFocusCell(focusCell_ - 1);
      return true;
    case Qt::Key_Down:
      if (row < 2) MoveFocusCell(focusCell_ + 1);
      return true;
    case Qt::Key_Space:
      PressCell(focusCell_);
      return true;
    default:
      return false;
  }
}

void MainWindow::MoveFocusCell(int n) {
  if (n == focusCell_) return;
  UpdateFocusFrame();
  focusCell_ = n;
  UpdateFocusFrame();
  if (boardView_->hasFocus()) NotifyCellFocused(boardView_, focusCell_);
}

void MainWindow::UpdateFocusFrame() {
  boardView_->update(
      FocusFrameRegion(ComputeGeometry(boardView_->width(), boardView_->height()), focusCell_));
}

void MainWindow::PlayClickedCell(QMouseEvent* event) {
  if (!game_.state().gameActive) return;
  const BoardGeometry g = ComputeGeometry(boardView_->width(), boardView_->height());
  if (g.cell <= 0) return;
  const QPointF at = event->position();
  game_.PlaceMark(CellAt(g, static_cast<int>(std::floor(at.x())),
                         static_cast<int>(std::floor(at.y()))));
}

void MainWindow::PaintBoardView(QPainter& painter, const QRegion& dirty) {
  // The game's board as it is, also a move made without a repaint request
  // (the last circle of a series game): the screen shows what the game holds.
  const Board& board = game_.state().board;
  const QSize size = boardView_->size();
  // A move dirties a cell or two; the cells between them stay as they are.
  // Clipping to one rectangle at a time keeps each fill a plain one, which
  // a clip of several rectangles would turn into spans.
  for (const QRect& area : dirty) {
    painter.setClipRect(area);
    boardRenderer_.Paint(painter, size, area, board);
  }
  // What each cell now shows: a cell painted whole shows the board's mark;
  // one painted in part shows a mix unless its mark was there already.
  if (size != screenSize_) {
    screenSize_ = size;
    screenBoard_.assign(9, kUnknownCell);
  }
  for (int n = 1; n <= 9; ++n)
    NoteWhatThePaintLeft(dirty, MarkBounds(size, n) & QRect(QPoint(0, 0), size),
                         screenBoard_[n - 1], board[n - 1], kUnknownCell);
  painter.setClipping(false);
  if (boardView_->hasFocus())
    DrawFocusFrame(painter, ComputeGeometry(boardView_->width(), boardView_->height()), focusCell_,
                   board[focusCell_ - 1]);
}

void MainWindow::PaintScoreView(QPainter& painter, const QRegion& dirty) {
  const std::array<int, 3> score = Counts();
  const QSize size = scoreView_->size();
  PaintScore(painter, size, dirty.boundingRect(), {score[0], score[1], score[2]});
  // As for the board's cells: a count shows once its row is painted whole.
  for (int row = 0; row < 3; ++row)
    NoteWhatThePaintLeft(dirty, ScoreCountRect(size, row), shownScore_[row], score[row],
                         kUnknownCount);
}

void MainWindow::SetTimerRunning(bool running) {
  if (running)
    turnTimer_->start();
  else
    turnTimer_->stop();
}

void MainWindow::DrawBoard() {
  const Board& board = game_.state().board;
  // Every cell that differs from the screen, not from the last request: a
  // paint the window system asked for may have shown a move nobody asked
  // to draw, and the next game must clear it.
  for (int n = 1; n <= 9; ++n) {
    if (board[n - 1] != screenBoard_[n - 1])
      boardView_->update(MarkBounds(boardView_->size(), n));
  }
}

std::array<int, 3> MainWindow::Counts() const {
  const GameState& s = game_.state();
  return {s.crossWins, s.draws, s.circleWins};
}

void MainWindow::DrawScore() {
  const std::array<int, 3> score = Counts();
  // Only the counts that differ from the screen; the glyphs beside them stay.
  for (int row = 0; row < 3; ++row)
    if (score[row] != shownScore_[row])
      scoreView_->update(ScoreCountRect(scoreView_->size(), row));
  // The end of every repaint of the board: the board, the result and the
  // score are all settled now.
  TellAssistiveTechSoon();
}

void MainWindow::TellAssistiveTechSoon() {
  if (!game_.state().seriesRunning || !sinceNotice_.isValid() ||
      sinceNotice_.elapsed() >= kSeriesNoticeGapMs) {
    TellAssistiveTech();
    return;
  }
  if (!noticeTimer_->isActive())
    noticeTimer_->start(kSeriesNoticeGapMs - static_cast<int>(sinceNotice_.elapsed()));
}

void MainWindow::TellAssistiveTech() {
  noticeTimer_->stop();
  sinceNotice_.start();
  const GameState& s = game_.state();
  // A series plays faster than anyone listens: only its counts are told,
  // also when its last moves are told after it has ended.
  const bool interactive = !s.seriesRunning && (s.gameActive || !s.resultText.empty());
  QStringList news;
  for (int n = 1; n <= 9; ++n) {
    if (s.board[n - 1] == toldBoard_[n - 1]) continue;
    NotifyCellChanged(boardView_, n);
    if (interactive && s.board[n - 1] == kCircle)
      news << QStringLiteral("Kreis auf Feld %1, %2").arg(n).arg(CellPlace(n));
  }
  toldBoard_ = s.board;
  SetTextViewText(scoreView_, QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
                                  .arg(s.crossWins)
                                  .arg(s.draws)
                                  .arg(s.circleWins));
  if (s.resultText != toldResult_) {
    toldResult_ = s.resultText;
    if (interactive && !s.resultText.empty()) news << QString::fromStdString(s.resultText);
  }
  if (!news.isEmpty()) Announce(announcer_, news.join(QStringLiteral(". ")));
}

void MainWindow::ShowClock(const std::string& text) {
  clockLabel_->setText(QString::fromStdString(text));
  clockLabel_->adjustSize();
}

void MainWindow::ShowResult(const std::string& text) {
  resultLabel_->setText(QString::fromStdString(text));
  resultLabel_->adjustSize();
}

void MainWindow::ShowSeriesRunning(bool running) {
  seriesButton_->setText(running ? QStringLiteral("Abbruch")
                           : QStringLiteral("Computer gegen Computer"));
}

void MainWindow::ProcessPendingEvents() { QCoreApplication::processEvents(); }

bool MainWindow::ComputerBegins() { return computerBeginsBox_->isChecked(); }

const Board& MainWindow::CellsBoard() const { return game_.state().board; }

QRect MainWindow::CellRect(int n) const {
  const BoardGeometry g = ComputeGeometry(boardView_->width(), boardView_->height());
  return QRect(g.left + (n - 1) / 3 * g.cell, g.top + (n - 1) % 3 * g.cell, g.cell, g.cell);
}

void MainWindow::PressCell(int n) {
  // As a click on the cell: only while a game is active.
  if (game_.state().gameActive) game_.PlaceMark(n - 1);
}

int MainWindow::Intelligence() {
  // The text as it stands, committed or not; anything but a number reads
  // as the field's minimum.
  bool ok = false;
  const int value = intelligenceField_->cleanText().toInt(&ok);
  return ok ? value : intelligenceField_->minimum();
}

}  // namespace tictac
