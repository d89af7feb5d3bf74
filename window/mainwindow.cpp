// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include "computer/computer.h"
#include "window/announcer.h"
#include "window/boardview.h"
#include "window/clock.h"
#include "window/intelligencefield.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/scoreview.h"

namespace tictac {

namespace {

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

QFont panelFont(int pixelSize, bool bold = false) {
  QFont font = gameFont();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void setBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* newLabel(QWidget* parent, QPoint at, const QFont& font, const QColor& colour = Qt::black) {
  auto* label = new QLabel(parent);
  label->move(at);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

// Called once the window has accepted a close: closes every open popup (a
// context menu among them) and asks the application to quit, which ends
// the main event loop and every nested one above it, a menu's included.
// Qt's own quit on the last window's close is not enough: it posts a quit
// event, and an event loop that starts before that event is handled (the
// spin field's context menu, opened by a right-click queued just ahead of
// the close) discards it. The menu would stay on screen with no window
// behind it, and the program run on after the menu is gone. Outside
// QApplication::exec() (tests that drive the window from loops of their
// own) asking to quit does nothing.
void quitAfterClose() {
  // Popups stack; closing the top one makes the next one active. The
  // bound only guards against a popup that refuses to close.
  for (int i = 0; i < 32; ++i) {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) break;
    popup->close();
  }
  QCoreApplication::quit();
}

// What a screen reader learns of the program's own views: the board as a
// table of cells, the clock as a time, and the announcer, which shows
// nothing, as a notification named for its last notice.
QAccessibleInterface* accessibleFactory(const QString& key, QObject* object) {
  if (auto* board = qobject_cast<BoardView*>(object)) return newBoardAccessible(board);
  if (QAccessibleInterface* clock = clockAccessible(key, object)) return clock;
  if (auto* announcer = qobject_cast<Announcer*>(object))
    return new QAccessibleWidget(announcer, QAccessible::Notification);
  return nullptr;
}

// Opens the window at its size, or as large as fits with its frame on its
// screen's free area, centred there. The frame is the window manager's and
// known only once it has framed the window: then a frame that leaves the
// area is fitted once. A window made while no monitor is active (Qt's
// screen then has no area) opens at its size and is placed as soon as a
// screen with an area is there. Made before the window is first shown.
class Placement final : public QObject {
 public:
  Placement(QWidget& window, QSize size) : QObject(&window), m_window(window), m_size(size) {
    place();
    window.installEventFilter(this);
    // A monitor plugged in or out, a panel that comes or goes: a window
    // that no longer fits is fitted again. Started while no monitor is
    // active, the window is placed on the first screen that comes.
    const auto watch = [this](const QScreen* screen) {
      connect(screen, &QScreen::availableGeometryChanged, this, &Placement::refit);
    };
    for (const QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](const QScreen* screen) {
      watch(screen);
      refit();
    });
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Placement::refit);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window manager's moves and sizes as it frames the window tell
    // Qt the frame; the first time it is known, a frame that leaves the
    // area is fitted. Where the window manager or the user puts it later
    // stands.
    if (!m_framed && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        m_window.frameGeometry() != m_window.geometry()) {
      m_framed = true;
      fit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The free area of the window's screen; where that has none (Qt's
  // stand-in while no monitor is active, which the window is still on
  // as a real screen comes), the first other screen's that has one.
  QRect area() const {
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.prepend(m_window.screen());
    for (const QScreen* screen : screens)
      if (!screen->availableGeometry().isEmpty()) return screen->availableGeometry();
    return {};
  }

  void place() {
    const QRect area = this->area();
    if (area.isEmpty()) {
      m_window.resize(m_size);
      return;
    }
    const QRect outer = m_window.frameGeometry();
    const QRect inner = m_window.geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    const QSize client = m_size.boundedTo(area.size().shrunkBy(frame));
    const QSize whole = client.grownBy(frame);
    m_window.resize(client);
    // A window's position is its frame's.
    m_window.move(area.topLeft() +
                  QPoint((area.width() - whole.width()) / 2, (area.height() - whole.height()) / 2));
  }

  void fit() {
    if (!area().contains(m_window.frameGeometry())) place();
  }
  // The screens changed: fitted now, and once more when the window manager
  // has framed the window anew, which it may do only after Qt has moved it.
  void refit() {
    m_framed = false;
    fit();
  }

  QWidget& m_window;
  QSize m_size;
  bool m_framed = false;
};

}  // namespace

MainWindow::MainWindow(Random& random, QWidget* parent) : QMainWindow(parent), m_random(random) {
  createControls();
  wireControls();
}

void MainWindow::createControls() {
  // Before anything asks for a view's accessible interface, which is made
  // once and kept. Qt installs a factory once however often it is asked to.
  QAccessible::installFactory(accessibleFactory);
  setWindowTitle(QStringLiteral("Tic-Tac-Toe"));
  setFont(panelFont(12));
  // The backing store of a window of X11's largest size would take 4 GiB,
  // and every repaint minutes: a side of 8192 device pixels keeps it at
  // 256 MiB and a whole repaint well under a second, at any scale.
  setMaximumSize(QSize(kMaxDeviceSide, kMaxDeviceSide) / devicePixelRatioF());
  new Placement(*this, layout::kWindowSize);
  setBackground(this, Qt::white);

  // The grey side panel at a fixed width on the left, the board taking the
  // rest of the window whatever its size.
  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* sidePanel = new QWidget(central);
  // The panel's grey is fixed, so what is drawn on it takes the style's
  // standard light look whatever the desktop's palette: black text and
  // white fields, readable on the grey. Every role is pinned, so a dark
  // palette handed over later does not reach the controls either.
  QPalette light = style()->standardPalette();
  style()->polish(light);
  light.setResolveMask(~QPalette::ResolveMask{0});
  sidePanel->setPalette(light);
  setBackground(sidePanel, kLightGrey);
  sidePanel->setFixedWidth(layout::kSidePanelWidth);

  m_boardView = new BoardView(central);
  auto* columns = new QHBoxLayout(central);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(sidePanel);
  columns->addWidget(m_boardView, 1);

  m_newGameButton = new QPushButton(QStringLiteral("Neues Spiel"), sidePanel);
  m_newGameButton->setGeometry(layout::kNewGameButton);
  // The window's default button, as a dialog has one: Enter clicks it from
  // anywhere but another button (keyPressEvent).
  m_newGameButton->setDefault(true);
  m_newGameButton->setAutoDefault(true);

  m_computerBeginsBox = new QCheckBox(QStringLiteral("Computer beginnt"), sidePanel);
  m_computerBeginsBox->setGeometry(layout::kComputerBeginsBox);

  auto* intelligenceLabel = newLabel(sidePanel, layout::kIntelligenceLabel.topLeft(),
                                     panelFont(12));
  intelligenceLabel->setText(QStringLiteral("Intelligenz                  %"));
  // At least as wide and tall as its text, so the "%" beyond the spin
  // field shows in any font.
  intelligenceLabel->resize(
      intelligenceLabel->sizeHint().expandedTo(layout::kIntelligenceLabel.size()));

  m_intelligenceField = new IntelligenceField(sidePanel);
  m_intelligenceField->setGeometry(layout::kIntelligenceField);
  m_intelligenceField->setRange(0, 100);
  m_intelligenceField->setValue(100);

  m_clockLabel = new ClockLabel(sidePanel);
  m_clockLabel->move(layout::kClockLabel);
  m_clockLabel->setFont(panelFont(13));

  auto* resultsHeading = newLabel(sidePanel, layout::kResultsHeading.topLeft(), panelFont(13, true),
                                  kNavy);
  resultsHeading->setText(QStringLiteral("Ergebnisse"));
  resultsHeading->resize(resultsHeading->sizeHint().expandedTo(layout::kResultsHeading.size()));

  m_resultLabel = newLabel(sidePanel, layout::kResultLabel, panelFont(13));
  m_resultLabel->setAlignment(Qt::AlignCenter);

  m_scoreView = new ScoreView(sidePanel);
  m_scoreView->setGeometry(layout::kScoreView);

  auto* helpText = newLabel(sidePanel, layout::kHelpText.topLeft(), panelFont(12));
  helpText->setText(QString::fromUtf8(kHelpText));
  helpText->resize(helpText->sizeHint().expandedTo(layout::kHelpText.size()));
  helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  m_seriesButton = new QPushButton(QStringLiteral("Computer gegen Computer"), sidePanel);
  m_seriesButton->setGeometry(layout::kSeriesButton);
  m_seriesButton->setAutoDefault(true);

  // Names for assistive technology where a control's text does not say it.
  m_intelligenceField->setAccessibleName(QStringLiteral("Intelligenz"));
  m_intelligenceField->setAccessibleDescription(
      QStringLiteral("Intelligenz des Computers in Prozent"));
  m_clockLabel->setAccessibleDescription(QStringLiteral("Spielzeit"));
  m_resultLabel->setAccessibleDescription(QStringLiteral("Ergebnis des letzten Spiels"));
  m_scoreView->setAccessibleName(QStringLiteral("Ergebnisse"));
  resultsHeading->setBuddy(m_scoreView);
  helpText->setAccessibleDescription(QStringLiteral("Spielregeln"));
  // Read without the brackets, which screen readers name.
  helpText->setAccessibleName(QString::fromUtf8(kHelpText).remove(u'(').remove(u')').simplified());
  m_boardView->setAccessibleDescription(QStringLiteral(
      "Spielfeld, drei mal drei Felder, spaltenweise gezählt. 1, 2, 3 ist die linke Spalte "
      "von oben nach unten, 1, 4, 7 die obere Zeile. Pfeiltasten wählen ein Feld, die "
      "Leertaste setzt dort das Kreuz, die Ziffern 1 bis 9 setzen es auf das Feld mit "
      "dieser Nummer."));

  // The notices sit on a status line of their own, which shows nothing:
  // inside a status bar, Orca reads them without their role's name (it
  // says "Benachrichtigung" before every other notification, which doubles
  // the time a short reply takes to hear).
  auto* statusLine = new QStatusBar(this);
  statusLine->setSizeGripEnabled(false);
  statusLine->setFixedHeight(0);
  setStatusBar(statusLine);
  m_announcer = new Announcer(statusLine);

  const std::pair<QObject*, const char*> names[] = {
      {sidePanel, "sidePanel"},
      {m_newGameButton, "newGameButton"},
      {m_computerBeginsBox, "computerBeginsBox"},
      {intelligenceLabel, "intelligenceLabel"},
      {m_intelligenceField, "intelligenceField"},
      {m_clockLabel, "clockLabel"},
      {resultsHeading, "resultsHeading"},
      {m_resultLabel, "resultLabel"},
      {m_scoreView, "scoreView"},
      {helpText, "helpText"},
      {m_seriesButton, "seriesButton"},
      {m_boardView, "boardView"},
      {statusLine, "statusLine"},
      {m_announcer, "announcer"},
      {&m_replyTimer, "replyTimer"},
      {&m_seriesTimer, "seriesTimer"},
      {&m_clockTimer, "clockTimer"},
  };
  for (const auto& [object, name] : names) object->setObjectName(QLatin1StringView(name));

  // Tab order: the check box, "Neues Spiel", the series button, the spin
  // field, the board.
  setTabOrder(m_computerBeginsBox, m_newGameButton);
  setTabOrder(m_newGameButton, m_seriesButton);
  setTabOrder(m_seriesButton, m_intelligenceField);
  setTabOrder(m_intelligenceField, m_boardView);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A size asked for from outside (-geometry, a window manager that ignores
  // the size hints) comes back within the largest one.
  const QSize bounded = size().boundedTo(maximumSize());
  if (bounded != size()) resize(bounded);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // Enter that no focused control took; a focused button with autoDefault
  // has already clicked itself.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    m_newGameButton->click();
  else
    QMainWindow::keyPressEvent(event);
}

void MainWindow::wireControls() {
  // The desktop's own shortcuts: quit and close end the game as closing
  // the window does (a running series stops), new is "Neues Spiel". The
  // platform's bindings, and Ctrl+Q, Ctrl+W and Ctrl+N where it has none.
  const auto bindings = [](std::initializer_list<QKeySequence::StandardKey> keys,
                           std::initializer_list<QKeySequence> always) {
    QList<QKeySequence> all;
    for (const QKeySequence::StandardKey key : keys) all += QKeySequence::keyBindings(key);
    for (const QKeySequence& key : always)
      if (!all.contains(key)) all += key;
    return all;
  };
  auto* closeAction = new QAction(this);
  closeAction->setShortcuts(
      bindings({QKeySequence::Quit, QKeySequence::Close},
               {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}));
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  auto* newGameAction = new QAction(this);
  newGameAction->setShortcuts(bindings({QKeySequence::New}, {QKeySequence(Qt::CTRL | Qt::Key_N)}));
  connect(newGameAction, &QAction::triggered, m_newGameButton, &QPushButton::click);
  addAction(newGameAction);

  connect(m_newGameButton, &QPushButton::clicked, this, &MainWindow::newGame);
  connect(m_seriesButton, &QPushButton::clicked, this, &MainWindow::pressSeries);
  connect(m_boardView, &BoardView::focusEntered, this,
          [this] { m_announcer->tellKeyHelpOnce(m_boardView->accessibleDescription()); });
  connect(m_boardView, &BoardView::cellChosen, this, &MainWindow::chooseCell);

  // The circle's reply, one beat after the cross's move.
  m_replyTimer.setSingleShot(true);
  m_replyTimer.setTimerType(Qt::PreciseTimer);
  m_replyTimer.setInterval(kReplyDelayMs);
  connect(&m_replyTimer, &QTimer::timeout, this, &MainWindow::replyToCross);
  // A series' frames, at its pace.
  m_seriesTimer.setTimerType(Qt::PreciseTimer);
  m_seriesTimer.setInterval(kSeriesTickMs);
  connect(&m_seriesTimer, &QTimer::timeout, this, &MainWindow::playSeriesFrame);
  // The clock wakes when its text changes, once a second, on the second.
  m_clockTimer.setSingleShot(true);
  m_clockTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_clockTimer, &QTimer::timeout, this, &MainWindow::showClock);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first showing starts a game; showing the window again after
  // hiding or minimising it must not touch a game or a series in progress.
  if (m_shown) return;
  m_shown = true;
  startNewGame();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The game ends with the window, and a running series with its current
  // game; nothing runs on without the window: no reply, no series step, no
  // clock.
  finishSeriesGame(m_game, intelligence(), m_random);
  m_game.close();
  m_replyTimer.stop();
  m_seriesTimer.stop();
  m_clockTimer.stop();
  event->accept();
  // Whatever menu is open must not keep the program alive.
  quitAfterClose();
}

void MainWindow::newGame() {
  if (m_game.isSeriesRunning()) {
    stopSeries();
    return;
  }
  startNewGame();
  m_announcer->newGame(m_game.state());
}

void MainWindow::startNewGame() {
  m_game.newGame(m_computerBeginsBox->isChecked());
  // Its clock from zero, and the circle's opening, if it has one, a beat
  // from now.
  m_replyTimer.stop();
  m_gameTime.start();
  m_clockLabel->setElapsed(0);
  m_clockTimer.start(1000);
  showState();
}

void MainWindow::pressSeries() {
  if (m_game.isSeriesRunning()) {
    stopSeries();
    return;
  }
  m_game.startSeries();
  m_seriesTold.invalidate();
  // The button's new name first: Orca speaks the focused button's name
  // change at once, dropping whatever it had queued just before.
  showState();
  m_announcer->seriesStarted();
  // The first frame at once: the board goes from the last game to the
  // series' first position.
  playSeriesFrame();
}

void MainWindow::stopSeries() {
  finishSeriesGame(m_game, intelligence(), m_random);
  showState();
  m_announcer->seriesStopped();
}

void MainWindow::chooseCell(int index) {
  if (!m_game.placeMark(index)) return;
  showState();
  m_announcer->markPlaced(Mark::Cross, index, m_game.state());
}

void MainWindow::replyToCross() {
  const int cell = playComputerTurn(m_game, intelligence(), m_random);
  if (cell < 0) return;
  showState();
  m_announcer->markPlaced(Mark::Circle, cell, m_game.state());
}

void MainWindow::playSeriesFrame() {
  // The board shows the last position after a cross's move: the circle
  // that fills the board shows with the next frame, the next game's first
  // position, or at the series' end.
  Board shown = m_boardView->board();
  for (int i = 0; i < kSeriesStepsPerTick; ++i) {
    const SeriesStep step = tictac::playSeriesStep(m_game, intelligence(), m_random);
    if (step.boardShown) shown = m_game.state().board;
    if (step.ended) {
      showState();
      m_announcer->seriesEnded(m_game.state().score);
      return;
    }
  }
  m_boardView->setBoard(shown, false);
  // Screen readers hear of the board and the tally a few times a second:
  // the score view tells its counts whenever they are set.
  if (m_seriesTold.isValid() && m_seriesTold.elapsed() < kSeriesNoticeGapMs) return;
  m_seriesTold.start();
  m_scoreView->setScore(m_game.state().score);
  m_boardView->tellBoardChanged();
}

void MainWindow::showClock() {
  if (!m_game.isActive()) return;
  const qint64 elapsed = m_gameTime.elapsed();
  m_clockLabel->setElapsed(elapsed);
  m_clockTimer.start(static_cast<int>(1000 - elapsed % 1000));
}

void MainWindow::showState() {
  const GameState& state = m_game.state();
  const bool series = m_game.isSeriesRunning();
  // A running series' frames tell its board as a whole, and show its tally.
  m_boardView->setBoard(state.board, !series);
  if (!series) m_scoreView->setScore(state.score);
  const QString result = resultText(state.result);
  if (m_resultLabel->text() != result) {
    m_resultLabel->setText(result);
    m_resultLabel->adjustSize();
  }
  m_seriesButton->setText(series ? QStringLiteral("Abbruch")
                                 : QStringLiteral("Computer gegen Computer"));

  if (state.phase != Phase::CircleToMove)
    m_replyTimer.stop();
  else if (!m_replyTimer.isActive())
    m_replyTimer.start();
  if (!m_game.isActive()) m_clockTimer.stop();
  if (!series)
    m_seriesTimer.stop();
  else if (!m_seriesTimer.isActive())
    m_seriesTimer.start();
}

void MainWindow::setUpPosition(const Board& board, Phase phase) {
  m_game.setUpPosition(board, phase);
  showState();
}

int MainWindow::intelligence() const { return m_intelligenceField->typedValue(); }

}  // namespace tictac
