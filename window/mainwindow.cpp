// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

#include "computer/computer.h"
#include "window/accessibility.h"
#include "window/announcer.h"
#include "window/boardview.h"
#include "window/clock.h"
#include "window/closing.h"
#include "window/defaultbutton.h"
#include "window/intelligencefield.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/placement.h"
#include "window/scoreview.h"
#include "window/spokentext.h"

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

}  // namespace

MainWindow::MainWindow(Random& random, QWidget* parent) : QWidget(parent), m_random(random) {
  createControls();
  wireControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls() {
  // Before anything asks for the window's accessible interface, which is
  // made once and kept.
  makeWindowAccessible(this);
  setWindowTitle(QStringLiteral("Tic-Tac-Toe"));
  setFont(panelFont(12));
  // The backing store of a window of X11's largest size would take 4 GiB,
  // and every repaint minutes: a side of 8192 device pixels keeps it at
  // 256 MiB and a whole repaint well under a second, at any scale.
  setMaximumSize(QSize(kMaxDeviceSide, kMaxDeviceSide) / devicePixelRatioF());
  keepOnScreen(*this, layout::kWindowSize);
  setBackground(this, Qt::white);

  // The grey side panel at a fixed width on the left, the board taking the
  // rest of the window whatever its size.
  m_sidePanel = new QWidget(this);
  // The panel's grey is fixed, so what is drawn on it takes the style's
  // standard light look whatever the desktop's palette: black text and
  // white fields, readable on the grey. Every role is pinned, so a dark
  // palette handed over later does not reach the controls either.
  QPalette light = style()->standardPalette();
  style()->polish(light);
  light.setResolveMask(~QPalette::ResolveMask{0});
  m_sidePanel->setPalette(light);
  setBackground(m_sidePanel, kLightGrey);
  m_sidePanel->setFixedWidth(layout::kSidePanelWidth);

  m_boardView = new BoardView(this);
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(m_sidePanel);
  columns->addWidget(m_boardView, 1);

  m_newGameButton = new QPushButton(QStringLiteral("Neues Spiel"), m_sidePanel);
  m_newGameButton->setGeometry(layout::kNewGameButton);
  // Enter clicks it from anywhere but another button.
  new DefaultButton(m_newGameButton, this);

  m_computerBeginsBox = new QCheckBox(QStringLiteral("Computer beginnt"), m_sidePanel);
  m_computerBeginsBox->setGeometry(layout::kComputerBeginsBox);

  m_intelligenceLabel = newLabel(m_sidePanel, layout::kIntelligenceLabel.topLeft(), panelFont(12));
  m_intelligenceLabel->setText(QStringLiteral("Intelligenz                  %"));
  // At least as wide and tall as its text, so the "%" beyond the spin
  // field shows in any font.
  m_intelligenceLabel->resize(
      m_intelligenceLabel->sizeHint().expandedTo(layout::kIntelligenceLabel.size()));

  m_intelligenceField = new IntelligenceField(m_sidePanel);
  m_intelligenceField->setGeometry(layout::kIntelligenceField);
  m_intelligenceField->setRange(0, 100);
  m_intelligenceField->setValue(100);

  m_clockLabel = new ClockLabel(m_sidePanel);
  m_clockLabel->move(layout::kClockLabel);
  m_clockLabel->setFont(panelFont(13));

  m_resultsHeading = newLabel(m_sidePanel, layout::kResultsHeading.topLeft(), panelFont(13, true),
                              kNavy);
  m_resultsHeading->setText(QStringLiteral("Ergebnisse"));
  m_resultsHeading->resize(m_resultsHeading->sizeHint().expandedTo(layout::kResultsHeading.size()));

  m_resultLabel = newLabel(m_sidePanel, layout::kResultLabel, panelFont(13));
  m_resultLabel->setAlignment(Qt::AlignCenter);

  m_scoreView = new ScoreView(m_sidePanel);
  m_scoreView->setGeometry(layout::kScoreView);

  m_helpText = newLabel(m_sidePanel, layout::kHelpText.topLeft(), panelFont(12));
  m_helpText->setText(QString::fromUtf8(kHelpText));
  m_helpText->resize(m_helpText->sizeHint().expandedTo(layout::kHelpText.size()));
  m_helpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  m_seriesButton = new QPushButton(QStringLiteral("Computer gegen Computer"), m_sidePanel);
  m_seriesButton->setGeometry(layout::kSeriesButton);
  m_seriesButton->setAutoDefault(true);

  // Names for assistive technology where a control's text does not say it.
  m_intelligenceField->setAccessibleName(QStringLiteral("Intelligenz"));
  m_intelligenceField->setAccessibleDescription(
      QStringLiteral("Intelligenz des Computers in Prozent"));
  m_clockLabel->setAccessibleDescription(QStringLiteral("Spielzeit"));
  m_resultLabel->setAccessibleDescription(QStringLiteral("Ergebnis des letzten Spiels"));
  m_scoreView->setAccessibleName(QStringLiteral("Ergebnisse"));
  m_resultsHeading->setBuddy(m_scoreView);
  m_helpText->setAccessibleDescription(QStringLiteral("Spielregeln"));
  // Read without the brackets, which screen readers name.
  m_helpText->setAccessibleName(spokenText(QString::fromUtf8(kHelpText)));
  m_boardView->setAccessibleDescription(QStringLiteral(
      "Spielfeld, drei mal drei Felder, spaltenweise gezählt. 1, 2, 3 ist die linke Spalte "
      "von oben nach unten, 1, 4, 7 die obere Zeile. Pfeiltasten wählen ein Feld, die "
      "Leertaste setzt dort das Kreuz, die Ziffern 1 bis 9 setzen es auf das Feld mit "
      "dieser Nummer."));

  // The notices sit on a status line of their own, which shows nothing.
  auto* statusLine = new QWidget(this);
  statusLine->setGeometry(0, 0, 0, 0);
  makeStatusLineAccessible(statusLine);
  m_announcer = new Announcer(m_game, *m_boardView, *m_scoreView, statusLine);

  const std::pair<QObject*, const char*> names[] = {
      {m_sidePanel, "sidePanel"},
      {m_newGameButton, "newGameButton"},
      {m_computerBeginsBox, "computerBeginsBox"},
      {m_intelligenceLabel, "intelligenceLabel"},
      {m_intelligenceField, "intelligenceField"},
      {m_clockLabel, "clockLabel"},
      {m_resultsHeading, "resultsHeading"},
      {m_resultLabel, "resultLabel"},
      {m_scoreView, "scoreView"},
      {m_helpText, "helpText"},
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
  QWidget::resizeEvent(event);
  // A size asked for from outside (-geometry, a window manager that ignores
  // the size hints) comes back within the largest one.
  const QSize bounded = size().boundedTo(maximumSize());
  if (bounded != size()) resize(bounded);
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
  // A series step whenever the window has handled what is pending: each
  // position is painted, and clicks and keys are answered between steps.
  m_seriesTimer.setInterval(0);
  connect(&m_seriesTimer, &QTimer::timeout, this, &MainWindow::playSeriesStep);
  // The clock wakes when its text changes, once a second, on the second.
  m_clockTimer.setSingleShot(true);
  m_clockTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_clockTimer, &QTimer::timeout, this, &MainWindow::showClock);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing starts a game; showing the window again after
  // hiding or minimising it must not touch a game or a series in progress.
  if (m_shown) return;
  m_shown = true;
  startNewGame();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() != QEvent::UpdateRequest) return QWidget::event(event);
  // The window's pending paints, done now.
  const QScopedValueRollback painting(m_painting, true);
  return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The game ends with the window, and a running series with its current
  // game, which takes a few steps at most; nothing runs on without the
  // window: no reply, no series step, no clock.
  m_game.close();
  while (m_game.isSeriesRunning()) tictac::playSeriesStep(m_game, intelligence(), m_random);
  m_replyTimer.stop();
  m_seriesTimer.stop();
  m_clockTimer.stop();
  if (m_painting) {
    // A close request can arrive in the middle of a paint: Qt's Wayland
    // backing store, waiting for the compositor to release a buffer (as it
    // does while a series repaints the board at full speed), reads the
    // compositor's events, its close among them, and paints on into the
    // window once a buffer is free. Were the window closed then, its
    // platform window would be gone under that paint. So the request only
    // ends the game here, and the window closes once the paint is done.
    event->ignore();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return;
  }
  event->accept();
  // Whatever menu is open must not keep the program alive.
  quitAfterClose();
}

void MainWindow::newGame() {
  m_announcer->newGamePressed();
  startNewGame();
}

void MainWindow::startNewGame() {
  m_game.newGame(m_computerBeginsBox->isChecked());
  if (m_game.isActive()) {
    // A game begins (rather than a series being asked to stop): its clock
    // from zero, and the circle's opening, if it has one, a beat from now.
    m_replyTimer.stop();
    m_gameTime.start();
    m_clockLabel->setElapsed(0);
    m_clockTimer.start(1000);
  }
  showState();
}

void MainWindow::pressSeries() {
  m_announcer->seriesPressed();
  // A starting series' empty board is shown with its first position.
  showState(!m_game.pressSeries());
}

void MainWindow::chooseCell(int index) {
  if (m_game.placeMark(index)) showState();
}

void MainWindow::replyToCross() {
  if (playComputerTurn(m_game, intelligence(), m_random)) showState();
}

void MainWindow::playSeriesStep() {
  const SeriesStep step = tictac::playSeriesStep(m_game, intelligence(), m_random);
  showState(step.boardShown);
  if (step.ended) startQueued();
}

void MainWindow::startQueued() {
  switch (m_game.takeQueued()) {
    case Request::NewGame: startNewGame(); break;
    case Request::Series: showState(!m_game.pressSeries()); break;
    case Request::None: break;
  }
}

void MainWindow::showClock() {
  if (!m_game.isActive()) return;
  const qint64 elapsed = m_gameTime.elapsed();
  m_clockLabel->setElapsed(elapsed);
  m_clockTimer.start(static_cast<int>(1000 - elapsed % 1000));
}

void MainWindow::showState(bool board) {
  const GameState& state = m_game.state();
  m_boardView->setBoard(state.board, board);
  m_scoreView->setScore(state.score);
  const QString result = resultText(state.result);
  if (m_resultLabel->text() != result) {
    m_resultLabel->setText(result);
    m_resultLabel->adjustSize();
  }
  const bool seriesShown = state.phase == Phase::Series;
  m_seriesButton->setText(seriesShown ? QStringLiteral("Abbruch")
                                      : QStringLiteral("Computer gegen Computer"));
  m_announcer->seriesShown(seriesShown);

  if (state.phase != Phase::CircleToMove)
    m_replyTimer.stop();
  else if (!m_replyTimer.isActive())
    m_replyTimer.start();
  if (!m_game.isActive()) m_clockTimer.stop();
  if (!m_game.isSeriesRunning())
    m_seriesTimer.stop();
  else if (!m_seriesTimer.isActive())
    m_seriesTimer.start();
  m_announcer->tellSoon();
}

void MainWindow::setUpPosition(const Board& board, Phase phase) {
  m_game.setUpPosition(board, phase);
  showState();
}

int MainWindow::intelligence() const { return m_intelligenceField->typedValue(); }

}  // namespace tictac
