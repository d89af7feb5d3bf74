// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

#include "window/accessibility.h"
#include "window/announcer.h"
#include "window/boardview.h"
#include "window/clockview.h"
#include "window/closing.h"
#include "window/defaultbutton.h"
#include "window/intelligencefield.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/scoreview.h"
#include "window/spokentext.h"
#include "window/turntimer.h"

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

QFont PanelFont(int pixelSize, bool bold = false) {
  QFont font = GameFont();
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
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

}  // namespace

MainWindow::MainWindow(Random& random, TickCounter& ticks, QWidget* parent)
    : QWidget(parent),
      openingBookList_(new QListWidget),
      game_(Services{random, ticks, *this, timeFormat_, *this}),
      book_(*openingBookList_),
      computer_(game_, book_) {
  CreateControls();
  WireControls();
  game_.StartRun();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateControls() {
  // Before anything asks for the window's accessible interface, which is
  // made once and kept.
  MakeWindowAccessible(this);
  setWindowTitle(QStringLiteral("Tic-Tac-Toe"));
  setFont(PanelFont(12));
  // The client area; the frame and title bar are the window manager's.
  resize(layout::kWindowSize);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  SetBackground(this, Qt::white);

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
  SetBackground(sidePanel_, kLightGrey);
  sidePanel_->setFixedWidth(layout::kSidePanelWidth);

  boardView_ = new BoardView(game_.state().board, this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(sidePanel_);
  layout->addWidget(boardView_, 1);

  newGameButton_ = new QPushButton(QStringLiteral("Neues Spiel"), sidePanel_);
  newGameButton_->setGeometry(layout::kNewGameButton);
  // Enter clicks it from anywhere but another button.
  new DefaultButton(newGameButton_, this);

  computerBeginsBox_ = new QCheckBox(QStringLiteral("Computer beginnt"), sidePanel_);
  computerBeginsBox_->setGeometry(layout::kComputerBeginsBox);

  intelligenceLabel_ = NewLabel(sidePanel_, layout::kIntelligenceLabel.x(),
                                layout::kIntelligenceLabel.y(), PanelFont(12));
  intelligenceLabel_->setText(QStringLiteral("Intelligenz                  %"));
  // At least as wide and tall as its text, so the "%" beyond the spin
  // field shows in any font.
  intelligenceLabel_->resize(
      intelligenceLabel_->sizeHint().expandedTo(layout::kIntelligenceLabel.size()));

  intelligenceField_ = new IntelligenceField(sidePanel_);
  intelligenceField_->setGeometry(layout::kIntelligenceField);
  intelligenceField_->setRange(0, 100);
  intelligenceField_->setValue(100);

  clockView_ = new ClockView(sidePanel_);
  clockView_->move(layout::kClockLabel);
  clockView_->setFont(PanelFont(13));

  resultsHeading_ = NewLabel(sidePanel_, layout::kResultsHeading.x(), layout::kResultsHeading.y(),
                             PanelFont(13, true), kNavy);
  resultsHeading_->setText(QStringLiteral("Ergebnisse"));
  resultsHeading_->resize(resultsHeading_->sizeHint().expandedTo(layout::kResultsHeading.size()));

  resultLabel_ = NewLabel(sidePanel_, layout::kResultLabel.x(), layout::kResultLabel.y(),
                          PanelFont(13));
  resultLabel_->setAlignment(Qt::AlignCenter);

  scoreView_ = new ScoreView(game_.state(), sidePanel_);
  scoreView_->setGeometry(layout::kScoreView);

  helpText_ = NewLabel(sidePanel_, layout::kHelpText.x(), layout::kHelpText.y(), PanelFont(12));
  helpText_->setText(QString::fromUtf8(kHelpText));
  helpText_->resize(helpText_->sizeHint().expandedTo(layout::kHelpText.size()));
  helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  seriesButton_ = new QPushButton(QStringLiteral("Computer gegen Computer"), sidePanel_);
  seriesButton_->setGeometry(layout::kSeriesButton);
  seriesButton_->setAutoDefault(true);

  // The opening book lives here, out of sight and out of the tab chain.
  openingBookList_->setParent(sidePanel_);
  openingBookList_->setGeometry(24, 584, 121, 97);
  for (const std::string_view item : kOpeningBook)
    openingBookList_->addItem(
        QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  openingBookList_->setFocusPolicy(Qt::NoFocus);
  openingBookList_->hide();

  // Names for assistive technology where a control's text does not say it.
  intelligenceField_->setAccessibleName(QStringLiteral("Intelligenz"));
  intelligenceField_->setAccessibleDescription(
      QStringLiteral("Intelligenz des Computers in Prozent"));
  clockView_->setAccessibleDescription(QStringLiteral("Spielzeit"));
  resultLabel_->setAccessibleDescription(QStringLiteral("Ergebnis des letzten Spiels"));
  scoreView_->setAccessibleName(QStringLiteral("Ergebnisse"));
  resultsHeading_->setBuddy(scoreView_);
  helpText_->setAccessibleDescription(QStringLiteral("Spielregeln"));
  // Read without the brackets, which screen readers name.
  helpText_->setAccessibleName(SpokenText(QString::fromUtf8(kHelpText)));
  openingBookList_->setAccessibleName(QStringLiteral("Eröffnungsbuch"));
  boardView_->setAccessibleDescription(QStringLiteral(
      "Spielfeld, drei mal drei Felder, spaltenweise gezählt. 1, 2, 3 ist die linke Spalte "
      "von oben nach unten, 1, 4, 7 die obere Zeile. Pfeiltasten wählen ein Feld, die "
      "Leertaste setzt dort das Kreuz, die Ziffern 1 bis 9 setzen es auf das Feld mit "
      "dieser Nummer."));

  // The notices sit on a status line of their own, which shows nothing.
  auto* statusLine = new QWidget(this);
  statusLine->setGeometry(0, 0, 0, 0);
  MakeStatusLineAccessible(statusLine);
  announcer_ = new Announcer(game_.state(), *boardView_, *scoreView_, statusLine);

  turnTimer_ = new TurnTimer(game_, computer_, this);

  const std::pair<QObject*, const char*> names[] = {
      {sidePanel_, "sidePanel"},
      {newGameButton_, "newGameButton"},
      {computerBeginsBox_, "computerBeginsBox"},
      {intelligenceLabel_, "intelligenceLabel"},
      {intelligenceField_, "intelligenceField"},
      {clockView_, "clockLabel"},
      {resultsHeading_, "resultsHeading"},
      {resultLabel_, "resultLabel"},
      {scoreView_, "scoreView"},
      {helpText_, "helpText"},
      {seriesButton_, "seriesButton"},
      {openingBookList_, "openingBookList"},
      {boardView_, "boardView"},
      {turnTimer_, "turnTimer"},
      {statusLine, "statusLine"},
      {announcer_, "announcer"},
  };
  for (const auto& [object, name] : names) object->setObjectName(QLatin1StringView(name));

  // Tab order: the check box, "Neues Spiel", the series button, the spin
  // field, the board.
  setTabOrder(computerBeginsBox_, newGameButton_);
  setTabOrder(newGameButton_, seriesButton_);
  setTabOrder(seriesButton_, intelligenceField_);
  setTabOrder(intelligenceField_, boardView_);
}

void MainWindow::WireControls() {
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
  connect(newGameAction, &QAction::triggered, newGameButton_, &QPushButton::click);
  addAction(newGameAction);

  connect(newGameButton_, &QPushButton::clicked, this, [this] {
    announcer_->NewGamePressed();
    game_.NewGame();
  });
  connect(seriesButton_, &QPushButton::clicked, this, [this] {
    announcer_->SeriesPressed();
    computer_.RunSeries();
  });
  connect(boardView_, &BoardView::FocusEntered, this,
          [this] { announcer_->TellKeyHelpOnce(boardView_->accessibleDescription()); });
  connect(boardView_, &BoardView::CellChosen, this, [this](int index) { game_.PlaceMark(index); });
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

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) timeFormat_.Forget();
  QWidget::changeEvent(event);
}

void MainWindow::SetTimerRunning(bool running) { turnTimer_->SetRunning(running); }

void MainWindow::DrawBoard() { boardView_->ShowBoard(); }

void MainWindow::DrawScore() {
  scoreView_->ShowScore();
  // The end of every repaint of the board: the board, the result and the
  // score are all settled now.
  announcer_->TellSoon();
  // A move may have handed the turn to the circle, whose reply is due on
  // the next tick.
  turnTimer_->Reschedule();
}

void MainWindow::ShowClock(const std::string& text) {
  clockView_->ShowTime(QString::fromStdString(text));
}

void MainWindow::ShowResult(const std::string& text) {
  resultLabel_->setText(QString::fromStdString(text));
  resultLabel_->adjustSize();
}

void MainWindow::ShowSeriesRunning(bool running) {
  seriesButton_->setText(running ? QStringLiteral("Abbruch")
                                 : QStringLiteral("Computer gegen Computer"));
  announcer_->SeriesShown(running);
}

void MainWindow::ProcessPendingEvents() { QCoreApplication::processEvents(); }

bool MainWindow::ComputerBegins() { return computerBeginsBox_->isChecked(); }

int MainWindow::Intelligence() { return intelligenceField_->TypedValue(); }

}  // namespace tictac
