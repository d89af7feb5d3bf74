#include "window/utictac.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

#include "window/boardgeometry.h"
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

// Dock a single child so that it fills its parent.
void Fill(QWidget* parent, QWidget* child) {
  auto* layout = new QHBoxLayout(parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(child);
}

}  // namespace

Tftictac::Tftictac(TRandom& random, TTickCounter& ticks, QWidget* parent)
    : QWidget(parent),
      Liste(new QListWidget),
      game_(TServices{random, ticks, *this, timeFormat_, *this}),
      book_(*Liste),
      computer_(game_, book_) {
  CreateComponents();
  FormCreate();
}

Tftictac::~Tftictac() = default;

void Tftictac::CreateComponents() {
  setWindowTitle(QStringLiteral("Tic-Tac-Toe"));
  setFont(Verdana(12));
  // The client area; the frame and title bar are the window manager's.
  resize(953, 714);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  Panel5 = new QWidget(this);
  Colour(Panel5, Qt::white);
  Fill(this, Panel5);

  Panel2 = new QWidget(Panel5);
  Colour(Panel2, Qt::white);
  Fill(Panel5, Panel2);

  Panel3 = new QWidget(Panel2);
  Colour(Panel3, kLightGrey);
  Panel3->setFixedWidth(kSidePanelWidth);

  Panel1 = new QWidget(Panel2);
  Colour(Panel1, Qt::white);
  auto* docking = new QHBoxLayout(Panel2);
  docking->setContentsMargins(0, 0, 0, 0);
  docking->setSpacing(0);
  docking->addWidget(Panel3);
  docking->addWidget(Panel1, 1);

  Button1 = new QPushButton(QStringLiteral("Neues Spiel"), Panel3);
  Button1->setGeometry(24, 24, 145, 25);
  // Enter clicks it from anywhere but another button (see keyPressEvent).
  Button1->setDefault(true);
  Button1->setAutoDefault(true);

  CheckBox1 = new QCheckBox(QStringLiteral("Computer beginnt"), Panel3);
  CheckBox1->setGeometry(24, 60, 145, 17);

  Label5 = NewLabel(Panel3, 24, 92, Verdana(12));
  Label5->setText(QStringLiteral("Intelligenz                  %"));
  Label5->resize(151, 14);

  Spin1 = new QSpinBox(Panel3);
  Spin1->setGeometry(96, 88, 57, 23);
  Spin1->setRange(0, 100);
  Spin1->setValue(100);

  Label1 = NewLabel(Panel3, 64, 116, Verdana(13));
  Label1->setAlignment(Qt::AlignCenter);

  Label3 = NewLabel(Panel3, 16, 140, Verdana(13, true), kNavy);
  Label3->setText(QStringLiteral("Ergebnisse"));
  Label3->resize(80, 16);

  Label2 = NewLabel(Panel3, 24, 164, Verdana(13));
  Label2->setAlignment(Qt::AlignCenter);

  pb2 = new TPaintBox(Panel3);
  pb2->setGeometry(8, 192, 185, 169);
  pb2->OnPaint = [this](QPainter& painter, const QRegion&) { pb2Paint(painter); };

  Label4 = NewLabel(Panel3, 12, 376, Verdana(12));
  Label4->setText(QString::fromUtf8(kHelpText));
  Label4->resize(184, 154);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  Button2 = new QPushButton(QStringLiteral("Computer gegen Computer"), Panel3);
  Button2->setGeometry(8, 544, 182, 25);
  Button2->setAutoDefault(true);

  // The opening book lives here, out of sight and out of the tab chain.
  Liste->setParent(Panel3);
  Liste->setGeometry(24, 584, 121, 97);
  for (const std::string_view item : kOpeningBook)
    Liste->addItem(QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
  Liste->setFocusPolicy(Qt::NoFocus);
  Liste->hide();

  pb1 = new TPaintBox(Panel1);
  Fill(Panel1, pb1);
  pb1->OnPaint = [this](QPainter& painter, const QRegion& dirty) {
    pb1Paint(painter, dirty);
  };
  pb1->OnMouseDown = [this](QMouseEvent* event) { pb1MouseDown(event); };

  // Names for assistive technology where a control's text does not say it.
  Spin1->setAccessibleName(QStringLiteral("Intelligenz"));
  Spin1->setAccessibleDescription(QStringLiteral("Intelligenz des Computers in Prozent"));
  Label1->setAccessibleDescription(QStringLiteral("Spielzeit"));
  Label2->setAccessibleDescription(QStringLiteral("Ergebnis des letzten Spiels"));
  pb2->setAccessibleName(QStringLiteral("Ergebnisse"));
  DescribeScore();
  Label4->setAccessibleDescription(QStringLiteral("Spielregeln"));
  Liste->setAccessibleName(QStringLiteral("Eröffnungsbuch"));
  // Before anything asks pb1 for its accessible interface, which is made
  // once and kept.
  MakeBoardAccessible(pb1, this);
  pb1->setAccessibleDescription(QStringLiteral("Spielfeld, drei mal drei Felder"));

  Timer1 = new QTimer(this);
  Timer1->setInterval(50);
  Timer1->setTimerType(Qt::PreciseTimer);

  // Tab order: the check box, "Neues Spiel", the series button, the spin field.
  setTabOrder(CheckBox1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Spin1);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void Tftictac::FormCreate() { game_.FormCreate(); }

void Tftictac::FormShow() { game_.FormShow(); }

void Tftictac::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first showing starts a game; showing the window again after
  // hiding or minimising it must not touch a game or a series in progress.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void Tftictac::closeEvent(QCloseEvent* event) {
  // A series running in its loop stops after its current game, and the
  // event loop can then end.
  game_.Close();
  event->accept();
}

void Tftictac::keyPressEvent(QKeyEvent* event) {
  // The default button: Enter that no focused control took clicks it. A
  // focused button with autoDefault has already clicked itself.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Button1->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Tftictac::Button1Click() { game_.NewGame(); }

void Tftictac::Button2Click() { computer_.RunSeries(); }

void Tftictac::pb1MouseDown(QMouseEvent* event) {
  if (!game_.State.GameActive) return;
  const TBoardGeometry g = ComputeGeometry(pb1->width(), pb1->height());
  if (g.Cell <= 0) return;
  const QPointF at = event->position();
  game_.PlaceMark(CellAt(g, static_cast<int>(std::floor(at.x())),
                         static_cast<int>(std::floor(at.y()))));
}

void Tftictac::pb1Paint(QPainter& painter, const QRegion& dirty) {
  // A move dirties a cell or two; the cells between them stay as they are.
  // Clipping to one rectangle at a time keeps each copy a plain blit, which
  // a clip of several rectangles would turn into blending span by span.
  for (const QRect& area : dirty) {
    painter.setClipRect(area);
    const TCanvas canvas = boardRenderer_.Render(
        pb1->size(), area, pb1->devicePixelRatioF(), shownBoard_);
    painter.drawImage(canvas.Origin, canvas.Image);
  }
}

void Tftictac::pb2Paint(QPainter& painter) {
  painter.drawImage(
      0, 0,
      RenderScore(pb2->size(), pb2->devicePixelRatioF(),
                  {shownScore_[0], shownScore_[1], shownScore_[2]},
                  pb2->palette().color(QPalette::WindowText)));
}

void Tftictac::Timer1Timer() { computer_.ComputerTurn(); }

void Tftictac::SetTimerRunning(bool running) {
  if (running)
    Timer1->start();
  else
    Timer1->stop();
}

void Tftictac::DrawBoard() {
  const TBoard& board = game_.State.Board;
  // After a resize the whole view is repainted anyway.
  const bool resized = pb1->size() != shownSize_;
  if (resized) {
    shownSize_ = pb1->size();
    pb1->update();
  }
  for (int n = 1; n <= 9; ++n) {
    if (board[n - 1] == shownBoard_[n - 1]) continue;
    if (!resized) pb1->update(MarkBounds(shownSize_, n));
    NotifyCellChanged(pb1, n);
  }
  shownBoard_ = board;
}

void Tftictac::DrawScore() {
  const TGameState& s = game_.State;
  const std::array<int, 3> score{s.CrossWins, s.Draws, s.CircleWins};
  if (score == shownScore_) return;
  shownScore_ = score;
  DescribeScore();
  pb2->update();
}

void Tftictac::DescribeScore() {
  pb2->setAccessibleDescription(QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
                                    .arg(shownScore_[0])
                                    .arg(shownScore_[1])
                                    .arg(shownScore_[2]));
}

void Tftictac::ShowClock(const std::string& text) {
  Label1->setText(QString::fromStdString(text));
  Label1->adjustSize();
}

void Tftictac::ShowResult(const std::string& text) {
  Label2->setText(QString::fromStdString(text));
  Label2->adjustSize();
}

void Tftictac::ShowSeriesRunning(bool running) {
  Button2->setText(running ? QStringLiteral("Abbruch")
                           : QStringLiteral("Computer gegen Computer"));
}

void Tftictac::ProcessPendingEvents() { QCoreApplication::processEvents(); }

bool Tftictac::ComputerBegins() { return CheckBox1->isChecked(); }

const TBoard& Tftictac::CellsBoard() const { return game_.State.Board; }

QRect Tftictac::CellRect(int n) const {
  const TBoardGeometry g = ComputeGeometry(pb1->width(), pb1->height());
  return QRect(g.Left + (n - 1) / 3 * g.Cell, g.Top + (n - 1) % 3 * g.Cell, g.Cell, g.Cell);
}

void Tftictac::PressCell(int n) {
  // As a click on the cell: only while a game is active.
  if (game_.State.GameActive) game_.PlaceMark(n - 1);
}

int Tftictac::Intelligence() {
  // The text as it stands, committed or not; anything but a number reads
  // as the field's minimum.
  bool ok = false;
  const int value = Spin1->cleanText().toInt(&ok);
  return ok ? value : Spin1->minimum();
}

}  // namespace tictac
