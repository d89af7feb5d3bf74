// A storm of random user actions on the real window: clicks anywhere on the
// board, the buttons at any moment (also while a series loop is running),
// the check box, typing into the intelligence field, Enter and Space with the
// focus anywhere, resizes down to a few pixels, hiding and showing, and waits
// that let the 50 ms timer tick in between. After every action the game's
// invariants are checked.
//
// The storm is driven by a chain of queued calls: each step queues its
// successor before it acts, so when the action is a click that runs the
// series loop, the next steps arrive through that loop's event pumping and
// act while the series plays. No step ever pumps events with a successor
// queued, so steps nest at most one level deep: inside a series loop.
//
// Replay a failure with TICTAC_STORM_SEED=<seed>; TICTAC_STORM_EVENTS sets
// the number of actions (for soak runs; beyond five minutes QtTest's own
// QTEST_FUNCTION_TIMEOUT, in ms, must be raised too). Timer ticks depend on wall time,
// so a replay follows the same actions but not always the same ticks.
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <random>

#include "window/boardgeometry.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

constexpr std::uint32_t kDefaultSeed = 20261215;
constexpr long kDefaultEvents = 20000;
const QString kSeriesCaption = QStringLiteral("Computer gegen Computer");
const QString kStopCaption = QStringLiteral("Abbruch");

std::uint32_t StormSeed() {
  if (const char* s = std::getenv("TICTAC_STORM_SEED"); s && *s)
    return static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
  return kDefaultSeed;
}

long StormEvents() {
  if (const char* s = std::getenv("TICTAC_STORM_EVENTS"); s && *s)
    return std::max(1L, std::strtol(s, nullptr, 10));
  return kDefaultEvents;
}

int Count(const TBoard& board, char mark) {
  return static_cast<int>(std::count(board.begin(), board.end(), mark));
}

std::string ResultTextOf(const TBoard& board) {
  switch (BoardResult(board)) {
    case TResult::CrossWin: return kTextCrossWins;
    case TResult::CircleWin: return kTextCircleWins;
    case TResult::Draw: return kTextDraw;
    case TResult::Open: break;
  }
  return "";
}

// The largest channel difference between two images of the same size.
int Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      worst = std::max({worst, qAbs(qRed(p[col]) - qRed(q[col])),
                        qAbs(qGreen(p[col]) - qGreen(q[col])),
                        qAbs(qBlue(p[col]) - qBlue(q[col]))});
  }
  return worst;
}

// The board view's pixels as the screen has them, once pending paints are
// done. Not a fresh rendering: what earlier paints left there counts.
QImage BoardOnScreen(Tftictac& w) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QPixmap screen = w.screen()->grabWindow(w.winId());
  const qreal dpr = screen.devicePixelRatio();
  const QRect area(w.pb1->mapTo(&w, QPoint(0, 0)) * dpr, w.pb1->size() * dpr);
  return screen.toImage().copy(area);
}

// What one check sees.
struct TSnapshot {
  TGameState s;
  bool loop = false;  // a series loop is on the stack, as the storm knows it
  QString clock;
};

class TStorm {
 public:
  TStorm(TWindowFixture& f, std::uint32_t seed, long events)
      : f_(f), seed_(seed), budget_(events), rng_(seed) {
    f_.random.Seed(seed);
    prev_ = Snap(false);
    // A tick can end a game (the circle's winning move) between two actions,
    // so every tick is checked as well. This runs after the window's own
    // handler, which was connected first.
    QObject::connect(f_.window.Timer1, &QTimer::timeout, &f_.window, [this] {
      const TBoard before = prev_.s.Board;
      // Steps below this one that are not pumping for a wait are inside a
      // click that runs the series loop.
      Check(depth_ - (pumping_ ? 1 : 0) >= 1);
      if (f_.state().Board != before) Note(QStringLiteral("tick: circle"));
    });
  }

  long Sent() const { return sent_; }
  int SeriesStarted() const { return seriesStarted_; }
  int Looks() const { return looks_; }
  int Results() const { return results_; }
  const QString& Failure() const { return failure_; }

  // Runs the whole storm and returns when no series loop is left running.
  void Run() {
    QMetaObject::invokeMethod(&f_.window, [this] { Step(); }, Qt::QueuedConnection);
    loop_.exec();
  }

 private:
  enum class TKind { Board, NewGame, Series, CheckBox, Type, Enter, Space, Focus,
                     Resize, HideShow, Wait, Look };

  TSnapshot Snap(bool loop) const {
    return {f_.state(), loop, f_.window.Label1->text()};
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void Queue(int ms = 0) {
    if (ms == 0)
      QMetaObject::invokeMethod(&f_.window, [this] { Step(); }, Qt::QueuedConnection);
    else
      QTimer::singleShot(ms, &f_.window, [this] { Step(); });
  }

  void Fail(const QString& what) {
    if (!failure_.isEmpty()) return;
    QStringList recent(history_.begin(), history_.end());
    failure_ = QStringLiteral("storm seed %1 (replay with TICTAC_STORM_SEED=%1), event %2 of %3: %4\n"
                              "  last actions, oldest first:\n    %5")
                   .arg(seed_).arg(sent_).arg(budget_).arg(what, recent.join(QStringLiteral("\n    ")));
  }

  void Note(const QString& action) {
    history_.push_back(QStringLiteral("#%1 [%2] %3").arg(sent_).arg(depth_).arg(action));
    if (history_.size() > 24) history_.pop_front();
  }

  // One random action, or, once the budget is spent or a check failed, the
  // winding down: stop whatever series is still running, then return.
  void Step() {
    ++depth_;
    // A step that runs while another one is on the stack runs inside the
    // other's event pumping, and only the series loop pumps.
    const bool loop = depth_ > 1;
    if (sent_ >= budget_ || !failure_.isEmpty()) {
      WindDown(loop);
    } else {
      ++sent_;
      nestedSteps_ = loop ? nestedSteps_ + 1 : 0;
      Act(loop);
    }
    --depth_;
  }

  void WindDown(bool loop) {
    if (!loop) {
      finished_ = true;
      loop_.quit();
      return;
    }
    if (!f_.state().SeriesIdle) f_.window.Button2->click();
    Queue();
  }

  TKind Pick(bool loop) {
    const bool visible = f_.window.isVisible();
    // A series that has run for long gets stopped, as a person would.
    if (loop && visible && nestedSteps_ > 400 && !f_.state().SeriesIdle) return TKind::Series;
    if (!visible) {
      const int r = Uniform(0, 9);
      return r < 5 ? TKind::HideShow : r < 7 ? TKind::Resize : TKind::Wait;
    }
    struct TWeight { TKind kind; int weight; };
    static constexpr TWeight kWeights[] = {
        {TKind::Board, 46}, {TKind::NewGame, 6}, {TKind::Series, 4}, {TKind::CheckBox, 3},
        {TKind::Type, 6},   {TKind::Enter, 4},   {TKind::Space, 2},  {TKind::Focus, 4},
        {TKind::Resize, 5}, {TKind::HideShow, 1}, {TKind::Wait, 2},   {TKind::Look, 1},
    };
    int total = 0;
    for (const auto& w : kWeights) total += w.weight;
    int r = Uniform(0, total - 1);
    for (const auto& w : kWeights) {
      if (r < w.weight) return w.kind;
      r -= w.weight;
    }
    return TKind::Board;
  }

  void Act(bool loop) {
    Tftictac& w = f_.window;
    // The clock moves on by itself; now and then far enough to wrap.
    f_.ticks.now += Chance(0.001) ? 0x7FFF0000u : static_cast<std::uint32_t>(Uniform(0, 3000));

    // Set before the action: a series it starts runs the next checks.
    int delay = 0;
    const TKind kind = Pick(loop);
    switch (kind) {
      case TKind::Board: {
        Queue();
        ClickBoard(loop);
        break;
      }
      case TKind::NewGame:
        Note(QStringLiteral("click Neues Spiel"));
        mayNewGame_ = true;
        Queue();
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        break;
      case TKind::Series:
        Note(QStringLiteral("click %1").arg(w.Button2->text()));
        maySeries_ = true;
        restartPending_ |= loop;
        if (!loop) ++seriesStarted_;
        // Low settings make games that end early in lines; high ones draw.
        Queue();
        {
          const bool stop = loop && !f_.state().SeriesIdle;
          QTest::mouseClick(w.Button2, Qt::LeftButton);
          // The caption answers a stop request at once, not when the loop ends.
          if (stop && w.Button2->text() != kSeriesCaption)
            Fail(QStringLiteral("after \"Abbruch\" the button reads \"%1\"").arg(w.Button2->text()));
        }
        break;
      case TKind::CheckBox:
        Note(QStringLiteral("click Computer beginnt"));
        Queue();
        QTest::mouseClick(w.CheckBox1, Qt::LeftButton);
        break;
      case TKind::Type:
        Queue();
        Type();
        break;
      case TKind::Enter:
      case TKind::Space: {
        QWidget* target = KeyTarget();
        const Qt::Key key = kind == TKind::Space ? Qt::Key_Space
                            : Chance(0.8)        ? Qt::Key_Return
                                                 : Qt::Key_Enter;
        Note(QStringLiteral("key %1 on %2").arg(key == Qt::Key_Space ? "Space" : "Enter")
                 .arg(target->metaObject()->className()));
        mayNewGame_ = maySeries_ = true;
        restartPending_ |= loop;
        Queue();
        QTest::keyClick(target, key);
        break;
      }
      case TKind::Focus: {
        Queue();
        if (Chance(0.3)) {
          QWidget* target = KeyTarget();
          Note(QStringLiteral("Tab"));
          QTest::keyClick(target, Qt::Key_Tab, Chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
          QWidget* const targets[] = {w.CheckBox1, w.Button1, w.Button2, w.Spin1, &w};
          QWidget* target = targets[Uniform(0, 4)];
          Note(QStringLiteral("focus %1").arg(target->metaObject()->className()));
          target->setFocus(Qt::OtherFocusReason);
        }
        break;
      }
      case TKind::Resize: {
        // The board view gets the width beyond the side panel; tiny views,
        // those whose cells are zero wide (61..66 px) among them, and back.
        const int r = Uniform(0, 9);
        const int side = r < 3 ? Uniform(0, 80) : r < 5 ? Uniform(61, 67) : 0;
        const QSize size = side > 0 || r < 5
                               ? QSize(kSidePanelWidth + side + Uniform(0, 3) * Uniform(0, 40),
                                       side + Uniform(0, 3) * Uniform(0, 40))
                           : r < 7 ? QSize(953, 714)
                                   : QSize(Uniform(kSidePanelWidth, 1500), Uniform(1, 1000));
        Note(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        Queue();
        w.resize(size);
        break;
      }
      case TKind::HideShow:
        Queue();
        if (w.isVisible()) {
          Note(QStringLiteral("hide"));
          w.hide();
        } else {
          Note(QStringLiteral("show"));
          w.show();
        }
        break;
      case TKind::Wait: {
        // Mostly short; now and then long enough for a couple of ticks.
        const int ms = Chance(0.9) ? Uniform(0, 5) : Uniform(0, 120);
        if (Chance(0.5)) {
          Note(QStringLiteral("qWait %1").arg(ms));
          pumping_ = true;
          QTest::qWait(ms);
          pumping_ = false;
        } else {
          // Let the event loop below (the series, if one runs) go on alone.
          Note(QStringLiteral("pause %1").arg(ms));
          delay = ms;
        }
        break;
      }
      case TKind::Look:
        pumping_ = true;
        Look(loop);
        pumping_ = false;
        Queue();
        break;
    }
    Check(loop);
    // A wait queues its successor only now, so nothing of the storm runs
    // while it pumps.
    if (kind == TKind::Wait) Queue(delay);
  }

  QWidget* KeyTarget() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == &f_.window) return focus;
    if (QWidget* last = f_.window.focusWidget()) return last;
    return &f_.window;
  }

  void Type() {
    QSpinBox* spin = f_.window.Spin1;
    static const char* const kTexts[] = {"0",  "1",   "5",   "12",  "42", "77", "99", "100",
                                         "101", "150", "999", "-",  "-5", "+3", "abc", "x9",
                                         " ",  "",    "00",  "1e2"};
    const QString text = QString::fromLatin1(kTexts[Uniform(0, static_cast<int>(std::size(kTexts)) - 1)]);
    const int how = Uniform(0, 9);
    if (how < 6) {
      Note(QStringLiteral("type \"%1\" into an emptied Intelligenz").arg(text));
      QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(spin, Qt::Key_Delete);
      QTest::keyClicks(spin, text);
    } else if (how < 8) {
      Note(QStringLiteral("type \"%1\" at the cursor").arg(text));
      QTest::keyClicks(spin, text);
    } else {
      const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                              Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End};
      const Qt::Key key = keys[Uniform(0, static_cast<int>(std::size(keys)) - 1)];
      Note(QStringLiteral("key %1 in Intelligenz").arg(int(key), 0, 16));
      QTest::keyClick(spin, key);
    }
  }

  // A point in the board view: inside a cell, exactly on a grid line, in
  // the margins or anywhere at all, the view's edges included.
  void ClickBoard(bool loop) {
    TPaintBox* view = f_.window.pb1;
    const int w = view->width(), h = view->height();
    const TBoardGeometry g = ComputeGeometry(w, h);
    // Below ~67 px the cell size is zero or negative; aim as if it were 1.
    const int cellSide = std::max(g.Cell, 1);
    const auto along = [&](int origin) {
      return Chance(0.5) ? origin + Uniform(0, 3) * cellSide + Uniform(-1, 1) * Uniform(0, 1)
                         : origin + Uniform(-cellSide, 4 * cellSide);
    };
    QPoint at;
    const int r = Uniform(0, 9);
    if (r < 4 && g.Cell > 2) {
      at = QPoint(g.Left + Uniform(0, 2) * g.Cell + Uniform(1, g.Cell - 2),
                  g.Top + Uniform(0, 2) * g.Cell + Uniform(1, g.Cell - 2));
    } else if (r < 7) {
      at = QPoint(along(g.Left), along(g.Top));
    } else {
      at = QPoint(Uniform(-2, std::max(0, w + 1)), Uniform(-2, std::max(0, h + 1)));
    }
    // QTest clicks the centre when given the null point.
    if (at.isNull()) at.setY(1);
    const Qt::MouseButton button =
        Chance(0.85) ? Qt::LeftButton : Chance(0.5) ? Qt::RightButton : Qt::MiddleButton;
    const Qt::KeyboardModifiers mods = Chance(0.9) ? Qt::NoModifier : Qt::ShiftModifier;
    Note(QStringLiteral("click board %1,%2 in %3x%4").arg(at.x()).arg(at.y()).arg(w).arg(h));

    const TGameState before = f_.state();
    QTest::mouseClick(view, button, mods, at);
    const TGameState& after = f_.state();

    // What the click can have done, judged from the point alone.
    int changed = 0, cell = -1;
    for (int i = 0; i < 9; ++i)
      if (after.Board[i] != before.Board[i]) ++changed, cell = i;
    if (!before.GameActive || loop) {
      if (after.Board != before.Board || after.ComputerToMove != before.ComputerToMove)
        return Fail(QStringLiteral("a click outside an interactive game changed %1 into %2")
                        .arg(QString::fromStdString(before.Board), QString::fromStdString(after.Board)));
      return;
    }
    if (changed > 1) return Fail(QStringLiteral("one click changed %1 cells").arg(changed));
    if (changed == 1) {
      const char mark = before.ComputerToMove ? kCircle : kCross;
      if (before.Board[cell] != kEmpty || after.Board[cell] != mark)
        return Fail(QStringLiteral("the click wrote '%1' into cell %2 of %3; the side to move is '%4'")
                        .arg(after.Board[cell]).arg(cell + 1)
                        .arg(QString::fromStdString(before.Board)).arg(mark));
      if (after.ComputerToMove == before.ComputerToMove)
        return Fail(QStringLiteral("a mark was placed but the move was not handed over"));
    } else if (after.ComputerToMove != before.ComputerToMove) {
      return Fail(QStringLiteral("nothing was placed but the move changed hands"));
    }
    const int inCol = g.Cell > 0 ? (at.x() - g.Left) : -1;
    const int inRow = g.Cell > 0 ? (at.y() - g.Top) : -1;
    const bool inside = g.Cell > 2 && inCol > 0 && inRow > 0 && inCol < 3 * g.Cell &&
                        inRow < 3 * g.Cell && inCol % g.Cell != 0 && inRow % g.Cell != 0;
    const bool farOut = g.Cell <= 0 || at.x() < g.Left - g.Cell || at.y() < g.Top - g.Cell ||
                        at.x() >= g.Left + 4 * g.Cell || at.y() >= g.Top + 4 * g.Cell;
    if (inside) {
      const int expected = inCol / g.Cell * 3 + inRow / g.Cell;
      if (before.Board[expected] == kEmpty && cell != expected)
        return Fail(QStringLiteral("a click inside empty cell %1 did not mark it").arg(expected + 1));
      if (before.Board[expected] != kEmpty && changed != 0)
        return Fail(QStringLiteral("a click on taken cell %1 marked cell %2").arg(expected + 1).arg(cell + 1));
    } else if (farOut && changed != 0) {
      return Fail(QStringLiteral("a click far outside the grid marked cell %1").arg(cell + 1));
    }
  }

  // What the screen shows of the board, at a quiet moment of an
  // interactive game: every change of the board must have reached it.
  void Look(bool loop) {
    Tftictac& w = f_.window;
    const TGameState& s = f_.state();
    const bool interactive = s.GameActive || !s.ResultText.empty();
    if (loop || !w.isVisible() || !interactive || w.pb1->width() <= 0 || w.pb1->height() <= 0)
      return;
    Note(QStringLiteral("look at the board"));
    if (!QTest::qWaitForWindowExposed(&w)) return Fail(QStringLiteral("the shown window is not exposed"));
    // Paint what is pending without letting a tick move in between.
    const bool timer = w.Timer1->isActive();
    w.Timer1->stop();
    const QImage shown = BoardOnScreen(w);
    if (timer) w.Timer1->start();
    const QImage expected = RenderBoard(w.pb1->size(), shown.devicePixelRatio(), s.Board);
    ++looks_;
    const int worst = Difference(shown, expected);
    if (worst > 3)
      Fail(QStringLiteral("the board view shows something else than %1 (off by %2)")
               .arg(QString::fromStdString(s.Board)).arg(worst));
  }

  void Check(bool loop) {
    if (!failure_.isEmpty()) return;
    const TSnapshot now = Snap(loop);
    const TGameState& n = now.s;
    const TGameState& p = prev_.s;
    const Tftictac& w = f_.window;
    const QString why = Violation(now, mayNewGame_, maySeries_);
    if (!why.isEmpty()) {
      Fail(why + QStringLiteral("\n  before: %1 %2+%3+%4 \"%5\" active=%6 idle=%7 running=%8"
                                "\n  now:    %9 %10+%11+%12 \"%13\" active=%14 idle=%15 running=%16 caption=%17")
                     .arg(QString::fromStdString(p.Board)).arg(p.CrossWins).arg(p.Draws).arg(p.CircleWins)
                     .arg(QString::fromStdString(p.ResultText)).arg(p.GameActive).arg(p.SeriesIdle)
                     .arg(p.SeriesRunning)
                     .arg(QString::fromStdString(n.Board)).arg(n.CrossWins).arg(n.Draws).arg(n.CircleWins)
                     .arg(QString::fromStdString(n.ResultText)).arg(n.GameActive).arg(n.SeriesIdle)
                     .arg(n.SeriesRunning).arg(w.Button2->text()));
      return;
    }
    const TGameState& s = now.s;
    if (p.ResultText.empty() && !s.ResultText.empty()) ++results_;
    if (!loop || (restartPending_ && (s.CrossWins < p.CrossWins || s.CircleWins < p.CircleWins ||
                                      s.Draws < p.Draws || (p.SeriesIdle && !s.SeriesIdle))))
      restartPending_ = false;
    prev_ = now;
    mayNewGame_ = maySeries_ = false;
  }

  QString Violation(const TSnapshot& now, bool mayNewGame, bool maySeries) const {
    const Tftictac& w = f_.window;
    const TGameState& n = now.s;
    const TGameState& p = prev_.s;
    const bool loop = now.loop;
    const QString board = QString::fromStdString(n.Board);

    if (!IsWellFormed(n.Board)) return QStringLiteral("malformed board \"%1\"").arg(board);
    if (n.ResultText != "" && n.ResultText != kTextCrossWins && n.ResultText != kTextCircleWins &&
        n.ResultText != kTextDraw)
      return QStringLiteral("unknown result text");
    if (w.Label2->text() != QString::fromStdString(n.ResultText))
      return QStringLiteral("Label2 shows \"%1\", not the result").arg(w.Label2->text());
    if (n.GameActive != w.Timer1->isActive())
      return QStringLiteral("GameActive %1 but the timer %2").arg(n.GameActive).arg(w.Timer1->isActive());
    if (n.SeriesRunning != loop)
      return QStringLiteral("SeriesRunning is %1 while a series loop %2 on the stack")
          .arg(n.SeriesRunning).arg(loop ? "is" : "is not");
    if (!n.SeriesIdle && !loop) return QStringLiteral("SeriesIdle is false with no series loop");
    if (!loop && w.Button2->text() != kSeriesCaption)
      return QStringLiteral("Button2 reads \"%1\" with no series loop").arg(w.Button2->text());
    if (loop && !n.SeriesIdle && w.Button2->text() != kStopCaption)
      return QStringLiteral("a running series without \"Abbruch\"");
    if (n.CrossWins < 0 || n.CircleWins < 0 || n.Draws < 0 || n.Draws > kSeriesDrawLimit)
      return QStringLiteral("counters out of range");
    const int intelligence = const_cast<Tftictac&>(w).Intelligence();
    if (intelligence < 0 || intelligence > 100)
      return QStringLiteral("intelligence %1 from \"%2\"").arg(intelligence).arg(w.Spin1->text());

    const int crosses = Count(n.Board, kCross), circles = Count(n.Board, kCircle);
    if (loop) {
      // The series pumps after each pair of moves and after each game,
      // which the circle ends on the full board.
      if (n.GameActive) return QStringLiteral("an interactive game runs inside the series loop");
      if (!n.ResultText.empty()) return QStringLiteral("a result text during a series");
      if (circles - crosses != 0 && !(circles - crosses == 1 && !HasEmptyCell(n.Board)))
        return QStringLiteral("series board %1 is no pause of the series").arg(board);
    } else {
      if (std::abs(crosses - circles) > 1)
        return QStringLiteral("interactive board %1 with %2 crosses and %3 circles")
            .arg(board).arg(crosses).arg(circles);
      if (n.GameActive) {
        if (!n.ResultText.empty()) return QStringLiteral("a result text in a running game");
        if (BoardResult(n.Board) != TResult::Open)
          return QStringLiteral("finished board %1 still in play").arg(board);
        if ((crosses > circles && !n.ComputerToMove) || (circles > crosses && n.ComputerToMove))
          return QStringLiteral("board %1 with the wrong side to move").arg(board);
      } else if (!n.ResultText.empty()) {
        if (n.ResultText != ResultTextOf(n.Board))
          return QStringLiteral("result \"%1\" on board %2")
              .arg(QString::fromStdString(n.ResultText), board);
      } else if (HasEmptyCell(n.Board)) {
        // No game and no result: only a series leaves that, on a full board.
        return QStringLiteral("no game, no result, and board %1 is not a series' end").arg(board);
      }
    }

    // Between this check and the last one.
    // A click for a series while a stopped one finishes its game starts
    // the new series once the old loop has returned, within the same stack.
    const bool restarted = (p.SeriesIdle && !n.SeriesIdle && prev_.loop && loop) ||
                           (restartPending_ && loop);
    if (!maySeries && !restarted &&
        (n.CrossWins < p.CrossWins || n.CircleWins < p.CircleWins || n.Draws < p.Draws))
      return QStringLiteral("a counter went down without a series start");
    if (!prev_.loop && !loop && !maySeries) {
      // Interactive play: each result shown is counted once, by its kind.
      const bool shown = p.ResultText.empty() && !n.ResultText.empty();
      const int dx = n.CrossWins - p.CrossWins, dd = n.Draws - p.Draws,
                do_ = n.CircleWins - p.CircleWins;
      const int want_x = shown && n.ResultText == kTextCrossWins;
      const int want_d = shown && n.ResultText == kTextDraw;
      const int want_o = shown && n.ResultText == kTextCircleWins;
      if (dx != want_x || dd != want_d || do_ != want_o)
        return QStringLiteral("counters moved by %1/%2/%3 for \"%4\" after \"%5\"")
            .arg(dx).arg(dd).arg(do_)
            .arg(QString::fromStdString(n.ResultText), QString::fromStdString(p.ResultText));
      if (!mayNewGame) {
        // Without a button nothing restarts: marks stay, results stay, and a
        // game over stays over with its clock standing still.
        for (int i = 0; i < 9; ++i)
          if (p.Board[i] != kEmpty && n.Board[i] != p.Board[i])
            return QStringLiteral("board %1 became %2 without a new game")
                .arg(QString::fromStdString(p.Board), board);
        if (n.GameActive && !p.GameActive) return QStringLiteral("a game started by itself");
        if (!p.ResultText.empty() && n.ResultText != p.ResultText)
          return QStringLiteral("the result changed without a new game");
        if (!p.GameActive && (n.Board != p.Board || now.clock != prev_.clock))
          return QStringLiteral("a finished game moved on");
      }
    }
    return {};
  }

  TWindowFixture& f_;
  std::uint32_t seed_;
  long budget_;
  std::mt19937 rng_;
  QEventLoop loop_;
  long sent_ = 0;
  int depth_ = 0;
  bool pumping_ = false;  // the step on top waits in its own event pumping
  int nestedSteps_ = 0;
  int seriesStarted_ = 0;
  int looks_ = 0;
  int results_ = 0;
  bool finished_ = false;
  bool mayNewGame_ = false;
  bool maySeries_ = false;
  bool restartPending_ = false;
  TSnapshot prev_;
  QString failure_;
  std::deque<QString> history_;
};

}  // namespace

class TstStorm : public QObject {
  Q_OBJECT
 private slots:
  void randomActionsKeepTheGameConsistent() {
    const std::uint32_t seed = StormSeed();
    const long events = StormEvents();
    TWindowFixture f(seed);
    f.window.activateWindow();
    TStorm storm(f, seed, events);
    storm.Run();
    qInfo("storm seed %u: %ld events, %d games won or drawn, %d series started, %d looks at the board",
          seed, storm.Sent(), storm.Results(), storm.SeriesStarted(), storm.Looks());
    if (!storm.Failure().isEmpty()) qWarning("%s", qPrintable(storm.Failure()));
    QVERIFY2(storm.Failure().isEmpty(), "the storm broke an invariant, see above");
    QCOMPARE(storm.Sent(), events);
    QVERIFY(!f.state().SeriesRunning);
    QVERIFY(f.state().SeriesIdle);
  }

  // Found by the storm: a series ends on the circle's move that fills the
  // board, which is scored but not drawn. A paint the window system asked
  // for (showing the window again) drew that circle from the game's board,
  // and "Neues Spiel", which redraws only the cells that changed since the
  // last requested drawing, left it standing on the empty board.
  void newGameClearsTheLastCircleOfAStoppedSeries() {
    TWindowFixture f(7);
    f.window.Spin1->setValue(100);
    QMetaObject::invokeMethod(
        &f.window, [&] { QTest::mouseClick(f.window.Button2, Qt::LeftButton); },
        Qt::QueuedConnection);
    QTest::mouseClick(f.window.Button2, Qt::LeftButton);  // returns once stopped
    QVERIFY(!f.state().SeriesRunning);
    QVERIFY(!HasEmptyCell(f.state().Board));
    f.window.hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    BoardOnScreen(f.window);
    QTest::mouseClick(f.window.Button1, Qt::LeftButton);
    QCOMPARE(f.state().Board, kEmptyBoard);
    QVERIFY(!f.state().ComputerToMove);  // no tick changes the board now
    const QImage empty = RenderBoard(f.window.pb1->size(), f.window.devicePixelRatioF(), kEmptyBoard);
    QTRY_VERIFY2(Difference(BoardOnScreen(f.window), empty) <= 3,
                 "a mark of the series stays on the new game's board");
  }

  // Closing the window at a random moment: while a game is played, while a
  // series runs, or while a stopped series finishes its game with a new
  // game or series waiting. The event loop must return, as the program's
  // main() returns from exec(), and leave nothing running behind.
  void closingEndsTheEventLoop_data() {
    QTest::addColumn<int>("moment");
    QTest::newRow("interactive game") << 0;
    QTest::newRow("series") << 1;
    QTest::newRow("stopped series finishing") << 2;
    QTest::newRow("stopped series, new game waiting") << 3;
    QTest::newRow("stopped series, new series waiting") << 4;
  }
  void closingEndsTheEventLoop() {
    QFETCH(int, moment);
    const std::uint32_t seed = StormSeed() + static_cast<std::uint32_t>(moment);
    std::mt19937 rng(seed);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 6; ++round) {
      TWindowFixture f(seed + static_cast<std::uint32_t>(round));
      Tftictac& w = f.window;
      w.Spin1->setValue(uniform(0, 1) ? uniform(0, 30) : 100);
      const QString where = QStringLiteral("seed %1, round %2").arg(seed).arg(round);

      // If the loop does not return within a second of the close, stop
      // the series by force so the test can report instead of hanging.
      bool watchdogFired = false;
      QTimer watchdog;
      watchdog.setSingleShot(true);
      watchdog.setInterval(1000);
      QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        w.Game().State.SeriesIdle = true;
        w.Game().State.Deferred = TDeferred::None;
        QCoreApplication::exit(2);
      });
      TGameState atClose;
      const auto close = [&] {
        atClose = f.state();
        watchdog.start();
        w.close();
      };

      const int delay = uniform(0, 40);
      if (moment == 0) {
        QTimer::singleShot(0, &w, [&] {
          for (int i = uniform(0, 3); i > 0; --i) f.ClickCell(uniform(1, 9));
        });
        QTimer::singleShot(delay, &w, close);
      } else {
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(w.Button2, Qt::LeftButton); });
        QTimer::singleShot(delay, &w, [&] {
          if (moment >= 2) {
            QTest::mouseClick(uniform(0, 1) ? w.Button2 : w.Button1, Qt::LeftButton);
            if (moment == 3) QTest::mouseClick(w.Button1, Qt::LeftButton);
            if (moment == 4) QTest::mouseClick(w.Button2, Qt::LeftButton);
          }
          // Closed in the same pause or in one of the next ones.
          if (uniform(0, 1)) {
            close();
            QVERIFY2(atClose.SeriesRunning && atClose.SeriesIdle == (moment >= 2),
                     "closed at another moment than meant");
          } else {
            QMetaObject::invokeMethod(&w, close, Qt::QueuedConnection);
          }
        });
      }
      const int code = QApplication::exec();

      QVERIFY2(!watchdogFired, qPrintable(where + ": the event loop did not return after the close"));
      if (moment == 1) QVERIFY2(atClose.SeriesRunning && !atClose.SeriesIdle, qPrintable(where));
      if (moment == 0) QVERIFY2(atClose.GameActive || !atClose.ResultText.empty(), qPrintable(where));
      QCOMPARE(code, 0);
      QVERIFY2(w.isHidden(), qPrintable(where));
      // What the loop left pending must not start anything either.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      const TGameState& s = f.state();
      QVERIFY2(!s.SeriesRunning, qPrintable(where));
      QVERIFY2(s.SeriesIdle, qPrintable(where));
      QVERIFY2(!s.GameActive, qPrintable(where));
      QVERIFY2(!w.Timer1->isActive(), qPrintable(where));
      QVERIFY2(s.Deferred == TDeferred::None, qPrintable(where));
      QVERIFY2(IsWellFormed(s.Board), qPrintable(where));
      // The series finished the game it was in and started no other; a
      // series that ignored the close would have run on to its draw limit.
      const auto games = [](const TGameState& g) { return g.CrossWins + g.Draws + g.CircleWins; };
      QVERIFY2(s.CrossWins >= atClose.CrossWins && s.Draws >= atClose.Draws &&
                   s.CircleWins >= atClose.CircleWins && games(s) - games(atClose) <= 1,
               qPrintable(QStringLiteral("%1: %2 games at the close, %3 after it")
                              .arg(where).arg(games(atClose)).arg(games(s))));
    }
  }
};

QTEST_MAIN(TstStorm)
#include "tst_storm.moc"
