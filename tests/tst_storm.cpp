// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "pixels.h"
#include "window/boardgeometry.h"
#include "window/layout.h"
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

int Count(const Board& board, char mark) {
  return static_cast<int>(std::count(board.begin(), board.end(), mark));
}

std::string ResultTextOf(const Board& board) {
  switch (BoardResult(board)) {
    case Result::kCrossWin: return kTextCrossWins;
    case Result::kCircleWin: return kTextCircleWins;
    case Result::kDraw: return kTextDraw;
    case Result::kOpen: break;
  }
  return "";
}

// The board view's pixels as the screen has them once pending paints are
// done.
QImage SettledBoardOnScreen(MainWindow& w) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return BoardOnScreen(w);
}

// What one check sees.
struct Snapshot {
  GameState s;
  bool loop = false;  // a series loop is on the stack, as the storm knows it
  QString clock;
};

class Storm {
 public:
  Storm(WindowFixture& f, std::uint32_t seed, long events)
      : f_(f), seed_(seed), budget_(events), rng_(seed) {
    f_.random.Seed(seed);
    prev_ = Snap(false);
    // A tick can end a game (the circle's winning move) between two actions,
    // so every tick is checked as well. This runs after the window's own
    // handler, which was connected first.
    QObject::connect(TurnTimerOf(f_.window), &QTimer::timeout, &f_.window, [this] {
      const Board before = prev_.s.board;
      // Steps below this one that are not pumping for a wait are inside a
      // click that runs the series loop.
      Check(depth_ - (pumping_ ? 1 : 0) >= 1);
      if (f_.state().board != before) Note(QStringLiteral("tick: circle"));
    });
  }

  long Sent() const { return sent_; }
  int SeriesStarted() const { return seriesStarted_; }
  int Looks() const { return looks_; }
  int Results() const { return results_; }
  const QString& Failure() const { return failure_; }

  // Runs the whole storm and returns when no series loop is left running.
  void Run() {
    QMetaObject::invokeMethod(
        &f_.window, [this] { Step(); }, Qt::QueuedConnection);
    loop_.exec();
  }

 private:
  enum class Kind {
    kBoard,
    kNewGame,
    kSeries,
    kCheckBox,
    kType,
    kEnter,
    kSpace,
    kFocus,
    kResize,
    kHideShow,
    kWait,
    kLook
  };

  Snapshot Snap(bool loop) const { return {f_.state(), loop, ClockViewOf(f_.window)->ShownText()}; }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void Queue(int ms = 0) {
    if (ms == 0)
      QMetaObject::invokeMethod(
          &f_.window, [this] { Step(); }, Qt::QueuedConnection);
    else
      QTimer::singleShot(ms, &f_.window, [this] { Step(); });
  }

  void Fail(const QString& what) {
    if (!failure_.isEmpty()) return;
    QStringList recent(history_.begin(), history_.end());
    failure_ = QStringLiteral(
                   "storm seed %1 (replay with TICTAC_STORM_SEED=%1), event %2 of %3: %4\n"
                   "  last actions, oldest first:\n    %5")
                   .arg(seed_)
                   .arg(sent_)
                   .arg(budget_)
                   .arg(what, recent.join(QStringLiteral("\n    ")));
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
    if (!f_.state().seriesIdle) SeriesButton(f_.window)->click();
    Queue();
  }

  Kind Pick(bool loop) {
    const bool visible = f_.window.isVisible();
    // A series that has run for long gets stopped, as a person would.
    if (loop && visible && nestedSteps_ > 400 && !f_.state().seriesIdle) return Kind::kSeries;
    if (!visible) {
      const int r = Uniform(0, 9);
      return r < 5 ? Kind::kHideShow : r < 7 ? Kind::kResize : Kind::kWait;
    }
    struct Weight {
      Kind kind;
      int weight;
    };
    static constexpr Weight kWeights[] = {
        {Kind::kBoard, 46}, {Kind::kNewGame, 6},  {Kind::kSeries, 4}, {Kind::kCheckBox, 3},
        {Kind::kType, 6},   {Kind::kEnter, 4},    {Kind::kSpace, 2},  {Kind::kFocus, 4},
        {Kind::kResize, 5}, {Kind::kHideShow, 1}, {Kind::kWait, 2},   {Kind::kLook, 1},
    };
    int total = 0;
    for (const auto& w : kWeights) total += w.weight;
    int r = Uniform(0, total - 1);
    for (const auto& w : kWeights) {
      if (r < w.weight) return w.kind;
      r -= w.weight;
    }
    return Kind::kBoard;
  }

  void Act(bool loop) {
    MainWindow& w = f_.window;
    // The clock moves on by itself; now and then far enough to wrap.
    f_.ticks.now += Chance(0.001) ? 0x7FFF0000u : static_cast<std::uint32_t>(Uniform(0, 3000));

    // Set before the action: a series it starts runs the next checks.
    int delay = 0;
    const Kind kind = Pick(loop);
    switch (kind) {
      case Kind::kBoard: {
        Queue();
        ClickBoard(loop);
        break;
      }
      case Kind::kNewGame:
        Note(QStringLiteral("click Neues Spiel"));
        mayNewGame_ = true;
        Queue();
        QTest::mouseClick(NewGameButton(w), Qt::LeftButton);
        break;
      case Kind::kSeries:
        Note(QStringLiteral("click %1").arg(SeriesButton(w)->text()));
        maySeries_ = true;
        restartPending_ |= loop;
        if (!loop) ++seriesStarted_;
        // Low settings make games that end early in lines; high ones draw.
        Queue();
        {
          const bool stop = loop && !f_.state().seriesIdle;
          QTest::mouseClick(SeriesButton(w), Qt::LeftButton);
          // The caption answers a stop request at once, not when the loop ends.
          if (stop && SeriesButton(w)->text() != kSeriesCaption)
            Fail(QStringLiteral("after \"Abbruch\" the button reads \"%1\"")
                     .arg(SeriesButton(w)->text()));
        }
        break;
      case Kind::kCheckBox:
        Note(QStringLiteral("click Computer beginnt"));
        Queue();
        QTest::mouseClick(ComputerBeginsBox(w), Qt::LeftButton);
        break;
      case Kind::kType:
        Queue();
        Type();
        break;
      case Kind::kEnter:
      case Kind::kSpace: {
        QWidget* target = KeyTarget();
        const Qt::Key key = kind == Kind::kSpace ? Qt::Key_Space
                            : Chance(0.8)        ? Qt::Key_Return
                                                 : Qt::Key_Enter;
        Note(QStringLiteral("key %1 on %2")
                 .arg(key == Qt::Key_Space ? "Space" : "Enter")
                 .arg(target->metaObject()->className()));
        mayNewGame_ = maySeries_ = true;
        restartPending_ |= loop;
        Queue();
        QTest::keyClick(target, key);
        break;
      }
      case Kind::kFocus: {
        Queue();
        if (Chance(0.3)) {
          QWidget* target = KeyTarget();
          Note(QStringLiteral("Tab"));
          QTest::keyClick(target, Qt::Key_Tab, Chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
          QWidget* const targets[] = {ComputerBeginsBox(w), NewGameButton(w), SeriesButton(w),
                                      IntelligenceFieldOf(w), &w};
          QWidget* target = targets[Uniform(0, 4)];
          Note(QStringLiteral("focus %1").arg(target->metaObject()->className()));
          target->setFocus(Qt::OtherFocusReason);
        }
        break;
      }
      case Kind::kResize: {
        // The board view gets the width beyond the side panel; tiny views,
        // those whose cells are zero wide (61..66 px) among them, and back.
        const int r = Uniform(0, 9);
        const int side = r < 3 ? Uniform(0, 80) : r < 5 ? Uniform(61, 67) : 0;
        const QSize size = side > 0 || r < 5 ? QSize(layout::kSidePanelWidth + side +
                                                         Uniform(0, 3) * Uniform(0, 40),
                                                     side + Uniform(0, 3) * Uniform(0, 40))
                           : r < 7
                               ? layout::kWindowSize
                               : QSize(Uniform(layout::kSidePanelWidth, 1500), Uniform(1, 1000));
        Note(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        Queue();
        w.resize(size);
        break;
      }
      case Kind::kHideShow:
        Queue();
        if (w.isVisible()) {
          Note(QStringLiteral("hide"));
          w.hide();
        } else {
          Note(QStringLiteral("show"));
          w.show();
        }
        break;
      case Kind::kWait: {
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
      case Kind::kLook:
        pumping_ = true;
        Look(loop);
        pumping_ = false;
        Queue();
        break;
    }
    Check(loop);
    // A wait queues its successor only now, so nothing of the storm runs
    // while it pumps.
    if (kind == Kind::kWait) Queue(delay);
  }

  QWidget* KeyTarget() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == &f_.window) return focus;
    if (QWidget* last = f_.window.focusWidget()) return last;
    return &f_.window;
  }

  void Type() {
    QSpinBox* spin = IntelligenceFieldOf(f_.window);
    static const char* const kTexts[] = {"0",   "1",   "5",   "12",  "42", "77", "99",
                                         "100", "101", "150", "999", "-",  "-5", "+3",
                                         "abc", "x9",  " ",   "",    "00", "1e2"};
    const QString text = QString::fromLatin1(
        kTexts[Uniform(0, static_cast<int>(std::size(kTexts)) - 1)]);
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
      const Qt::Key keys[] = {Qt::Key_Up,        Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                              Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End};
      const Qt::Key key = keys[Uniform(0, static_cast<int>(std::size(keys)) - 1)];
      Note(QStringLiteral("key %1 in Intelligenz").arg(int(key), 0, 16));
      QTest::keyClick(spin, key);
    }
  }

  // A point in the board view: inside a cell, exactly on a grid line, in
  // the margins or anywhere at all, the view's edges included.
  void ClickBoard(bool loop) {
    BoardView* view = BoardViewOf(f_.window);
    const int w = view->width(), h = view->height();
    const BoardGeometry g = ComputeGeometry(w, h);
    // Below ~67 px the cell size is zero or negative; aim as if it were 1.
    const int cellSide = std::max(g.cell, 1);
    const auto along = [&](int origin) {
      return Chance(0.5) ? origin + Uniform(0, 3) * cellSide + Uniform(-1, 1) * Uniform(0, 1)
                         : origin + Uniform(-cellSide, 4 * cellSide);
    };
    QPoint at;
    const int r = Uniform(0, 9);
    if (r < 4 && g.cell > 2) {
      at = QPoint(g.left + Uniform(0, 2) * g.cell + Uniform(1, g.cell - 2),
                  g.top + Uniform(0, 2) * g.cell + Uniform(1, g.cell - 2));
    } else if (r < 7) {
      at = QPoint(along(g.left), along(g.top));
    } else {
      at = QPoint(Uniform(-2, std::max(0, w + 1)), Uniform(-2, std::max(0, h + 1)));
    }
    // QTest clicks the centre when given the null point.
    if (at.isNull()) at.setY(1);
    const Qt::MouseButton button = Chance(0.85)  ? Qt::LeftButton
                                   : Chance(0.5) ? Qt::RightButton
                                                 : Qt::MiddleButton;
    const Qt::KeyboardModifiers mods = Chance(0.9) ? Qt::NoModifier : Qt::ShiftModifier;
    Note(QStringLiteral("click board %1,%2 in %3x%4").arg(at.x()).arg(at.y()).arg(w).arg(h));

    const GameState before = f_.state();
    QTest::mouseClick(view, button, mods, at);
    const GameState& after = f_.state();

    // What the click can have done, judged from the point alone.
    int changed = 0, cell = -1;
    for (int i = 0; i < 9; ++i)
      if (after.board[i] != before.board[i]) ++changed, cell = i;
    if (!before.gameActive || loop) {
      if (after.board != before.board || after.computerToMove != before.computerToMove)
        return Fail(
            QStringLiteral("a click outside an interactive game changed %1 into %2")
                .arg(QString::fromStdString(before.board), QString::fromStdString(after.board)));
      return;
    }
    if (changed > 1) return Fail(QStringLiteral("one click changed %1 cells").arg(changed));
    if (changed == 1) {
      const char mark = before.computerToMove ? kCircle : kCross;
      if (before.board[cell] != kEmpty || after.board[cell] != mark)
        return Fail(
            QStringLiteral("the click wrote '%1' into cell %2 of %3; the side to move is '%4'")
                .arg(after.board[cell])
                .arg(cell + 1)
                .arg(QString::fromStdString(before.board))
                .arg(mark));
      if (after.computerToMove == before.computerToMove)
        return Fail(QStringLiteral("a mark was placed but the move was not handed over"));
    } else if (after.computerToMove != before.computerToMove) {
      return Fail(QStringLiteral("nothing was placed but the move changed hands"));
    }
    const int inCol = g.cell > 0 ? (at.x() - g.left) : -1;
    const int inRow = g.cell > 0 ? (at.y() - g.top) : -1;
    const bool inside = g.cell > 2 && inCol > 0 && inRow > 0 && inCol < 3 * g.cell &&
                        inRow < 3 * g.cell && inCol % g.cell != 0 && inRow % g.cell != 0;
    const bool farOut = g.cell <= 0 || at.x() < g.left - g.cell || at.y() < g.top - g.cell ||
                        at.x() >= g.left + 4 * g.cell || at.y() >= g.top + 4 * g.cell;
    if (inside) {
      const int expected = inCol / g.cell * 3 + inRow / g.cell;
      if (before.board[expected] == kEmpty && cell != expected)
        return Fail(
            QStringLiteral("a click inside empty cell %1 did not mark it").arg(expected + 1));
      if (before.board[expected] != kEmpty && changed != 0)
        return Fail(QStringLiteral("a click on taken cell %1 marked cell %2")
                        .arg(expected + 1)
                        .arg(cell + 1));
    } else if (farOut && changed != 0) {
      return Fail(QStringLiteral("a click far outside the grid marked cell %1").arg(cell + 1));
    }
  }

  // What the screen shows of the board, at a quiet moment of an
  // interactive game: every change of the board must have reached it.
  void Look(bool loop) {
    MainWindow& w = f_.window;
    const GameState& s = f_.state();
    const bool interactive = s.gameActive || !s.resultText.empty();
    if (loop || !w.isVisible() || !interactive || BoardViewOf(w)->width() <= 0 ||
        BoardViewOf(w)->height() <= 0)
      return;
    Note(QStringLiteral("look at the board"));
    if (!QTest::qWaitForWindowExposed(&w))
      return Fail(QStringLiteral("the shown window is not exposed"));
    // Paint what is pending without letting a tick move in between.
    const bool timer = TurnTimerOf(w)->isActive();
    TurnTimerOf(w)->stop();
    const QImage shown = SettledBoardOnScreen(w);
    if (timer) TurnTimerOf(w)->start();
    const QImage expected = RenderBoard(BoardViewOf(w)->size(), shown.devicePixelRatio(), s.board);
    ++looks_;
    const int worst = WorstChannel(shown, expected);
    if (worst > 3)
      Fail(QStringLiteral("the board view shows something else than %1 (off by %2)")
               .arg(QString::fromStdString(s.board))
               .arg(worst));
  }

  void Check(bool loop) {
    if (!failure_.isEmpty()) return;
    const Snapshot now = Snap(loop);
    const GameState& n = now.s;
    const GameState& p = prev_.s;
    const MainWindow& w = f_.window;
    const QString why = Violation(now, mayNewGame_, maySeries_);
    if (!why.isEmpty()) {
      Fail(why +
           QStringLiteral(
               "\n  before: %1 %2+%3+%4 \"%5\" active=%6 idle=%7 running=%8"
               "\n  now:    %9 %10+%11+%12 \"%13\" active=%14 idle=%15 running=%16 caption=%17")
               .arg(QString::fromStdString(p.board))
               .arg(p.crossWins)
               .arg(p.draws)
               .arg(p.circleWins)
               .arg(QString::fromStdString(p.resultText))
               .arg(p.gameActive)
               .arg(p.seriesIdle)
               .arg(p.seriesRunning)
               .arg(QString::fromStdString(n.board))
               .arg(n.crossWins)
               .arg(n.draws)
               .arg(n.circleWins)
               .arg(QString::fromStdString(n.resultText))
               .arg(n.gameActive)
               .arg(n.seriesIdle)
               .arg(n.seriesRunning)
               .arg(SeriesButton(w)->text()));
      return;
    }
    const GameState& s = now.s;
    if (p.resultText.empty() && !s.resultText.empty()) ++results_;
    if (!loop || (restartPending_ && (s.crossWins < p.crossWins || s.circleWins < p.circleWins ||
                                      s.draws < p.draws || (p.seriesIdle && !s.seriesIdle))))
      restartPending_ = false;
    prev_ = now;
    mayNewGame_ = maySeries_ = false;
  }

  QString Violation(const Snapshot& now, bool mayNewGame, bool maySeries) const {
    const MainWindow& w = f_.window;
    const GameState& n = now.s;
    const GameState& p = prev_.s;
    const bool loop = now.loop;
    const QString board = QString::fromStdString(n.board);

    if (!IsWellFormed(n.board)) return QStringLiteral("malformed board \"%1\"").arg(board);
    if (n.resultText != "" && n.resultText != kTextCrossWins && n.resultText != kTextCircleWins &&
        n.resultText != kTextDraw)
      return QStringLiteral("unknown result text");
    if (ResultLabel(w)->text() != QString::fromStdString(n.resultText))
      return QStringLiteral("the result label shows \"%1\", not the result")
          .arg(ResultLabel(w)->text());
    if (n.gameActive != TurnTimerOf(w)->isActive())
      return QStringLiteral("gameActive %1 but the timer %2")
          .arg(n.gameActive)
          .arg(TurnTimerOf(w)->isActive());
    if (n.seriesRunning != loop)
      return QStringLiteral("seriesRunning is %1 while a series loop %2 on the stack")
          .arg(n.seriesRunning)
          .arg(loop ? "is" : "is not");
    if (!n.seriesIdle && !loop) return QStringLiteral("seriesIdle is false with no series loop");
    if (!loop && SeriesButton(w)->text() != kSeriesCaption)
      return QStringLiteral("the series button reads \"%1\" with no series loop")
          .arg(SeriesButton(w)->text());
    if (loop && !n.seriesIdle && SeriesButton(w)->text() != kStopCaption)
      return QStringLiteral("a running series without \"Abbruch\"");
    if (n.crossWins < 0 || n.circleWins < 0 || n.draws < 0 || n.draws > kSeriesDrawLimit)
      return QStringLiteral("counters out of range");
    // The computer plays with what the field shows, committed or not, in
    // range or not; text that is no number reads 0.
    const int intelligence = const_cast<MainWindow&>(w).Intelligence();
    bool isNumber = false;
    const int shown = IntelligenceFieldOf(w)->locale().toInt(
        IntelligenceFieldOf(w)->cleanText().trimmed(), &isNumber);
    if (intelligence != (isNumber ? shown : 0))
      return QStringLiteral("intelligence %1 from \"%2\"")
          .arg(intelligence)
          .arg(IntelligenceFieldOf(w)->text());

    const int crosses = Count(n.board, kCross), circles = Count(n.board, kCircle);
    if (loop) {
      // The series pumps after each pair of moves and after each game,
      // which the circle ends on the full board.
      if (n.gameActive) return QStringLiteral("an interactive game runs inside the series loop");
      if (!n.resultText.empty()) return QStringLiteral("a result text during a series");
      if (circles - crosses != 0 && !(circles - crosses == 1 && !HasEmptyCell(n.board)))
        return QStringLiteral("series board %1 is no pause of the series").arg(board);
    } else {
      if (std::abs(crosses - circles) > 1)
        return QStringLiteral("interactive board %1 with %2 crosses and %3 circles")
            .arg(board)
            .arg(crosses)
            .arg(circles);
      if (n.gameActive) {
        if (!n.resultText.empty()) return QStringLiteral("a result text in a running game");
        if (BoardResult(n.board) != Result::kOpen)
          return QStringLiteral("finished board %1 still in play").arg(board);
        if ((crosses > circles && !n.computerToMove) || (circles > crosses && n.computerToMove))
          return QStringLiteral("board %1 with the wrong side to move").arg(board);
      } else if (!n.resultText.empty()) {
        if (n.resultText != ResultTextOf(n.board))
          return QStringLiteral("result \"%1\" on board %2")
              .arg(QString::fromStdString(n.resultText), board);
      } else if (HasEmptyCell(n.board)) {
        // No game and no result: only a series leaves that, on a full board.
        return QStringLiteral("no game, no result, and board %1 is not a series' end").arg(board);
      }
    }

    // Between this check and the last one.
    // A click for a series while a stopped one finishes its game starts
    // the new series once the old loop has returned, within the same stack.
    const bool restarted = (p.seriesIdle && !n.seriesIdle && prev_.loop && loop) ||
                           (restartPending_ && loop);
    if (!maySeries && !restarted &&
        (n.crossWins < p.crossWins || n.circleWins < p.circleWins || n.draws < p.draws))
      return QStringLiteral("a counter went down without a series start");
    if (!prev_.loop && !loop && !maySeries) {
      // Interactive play: each result shown is counted once, by its kind.
      const bool shown = p.resultText.empty() && !n.resultText.empty();
      const int crossDelta = n.crossWins - p.crossWins, drawDelta = n.draws - p.draws,
                circleDelta = n.circleWins - p.circleWins;
      const int wantCross = shown && n.resultText == kTextCrossWins;
      const int wantDraw = shown && n.resultText == kTextDraw;
      const int wantCircle = shown && n.resultText == kTextCircleWins;
      if (crossDelta != wantCross || drawDelta != wantDraw || circleDelta != wantCircle)
        return QStringLiteral("counters moved by %1/%2/%3 for \"%4\" after \"%5\"")
            .arg(crossDelta)
            .arg(drawDelta)
            .arg(circleDelta)
            .arg(QString::fromStdString(n.resultText), QString::fromStdString(p.resultText));
      if (!mayNewGame) {
        // Without a button nothing restarts: marks stay, results stay, and a
        // game over stays over with its clock standing still.
        for (int i = 0; i < 9; ++i)
          if (p.board[i] != kEmpty && n.board[i] != p.board[i])
            return QStringLiteral("board %1 became %2 without a new game")
                .arg(QString::fromStdString(p.board), board);
        if (n.gameActive && !p.gameActive) return QStringLiteral("a game started by itself");
        if (!p.resultText.empty() && n.resultText != p.resultText)
          return QStringLiteral("the result changed without a new game");
        if (!p.gameActive && (n.board != p.board || now.clock != prev_.clock))
          return QStringLiteral("a finished game moved on");
      }
    }
    return {};
  }

  WindowFixture& f_;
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
  Snapshot prev_;
  QString failure_;
  std::deque<QString> history_;
};

}  // namespace

class StormTest : public QObject {
  Q_OBJECT
 private slots:
  void randomActionsKeepTheGameConsistent() {
    const std::uint32_t seed = StormSeed();
    const long events = StormEvents();
    WindowFixture f(seed);
    f.window.activateWindow();
    Storm storm(f, seed, events);
    storm.Run();
    qInfo(
        "storm seed %u: %ld events, %d games won or drawn, %d series started, %d looks at the "
        "board",
        seed, storm.Sent(), storm.Results(), storm.SeriesStarted(), storm.Looks());
    if (!storm.Failure().isEmpty()) qWarning("%s", qPrintable(storm.Failure()));
    QVERIFY2(storm.Failure().isEmpty(), "the storm broke an invariant, see above");
    QCOMPARE(storm.Sent(), events);
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(f.state().seriesIdle);
  }

  // Found by the storm: a series ends on the circle's move that fills the
  // board, which is scored but not drawn. A paint the window system asked
  // for (showing the window again) drew that circle from the game's board,
  // and "Neues Spiel", which redraws only the cells that changed since the
  // last requested drawing, left it standing on the empty board.
  void newGameClearsTheLastCircleOfAStoppedSeries() {
    WindowFixture f(7);
    IntelligenceFieldOf(f.window)->setValue(100);
    QMetaObject::invokeMethod(
        &f.window, [&] { QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton); },
        Qt::QueuedConnection);
    QTest::mouseClick(SeriesButton(f.window), Qt::LeftButton);  // returns once stopped
    QVERIFY(!f.state().seriesRunning);
    QVERIFY(!HasEmptyCell(f.state().board));
    f.window.hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    SettledBoardOnScreen(f.window);
    QTest::mouseClick(NewGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(!f.state().computerToMove);  // no tick changes the board now
    const QImage empty = RenderBoard(BoardViewOf(f.window)->size(), f.window.devicePixelRatioF(),
                                     kEmptyBoard);
    QTRY_VERIFY2(WorstChannel(SettledBoardOnScreen(f.window), empty) <= 3,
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
    const auto uniform = [&](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int round = 0; round < 6; ++round) {
      WindowFixture f(seed + static_cast<std::uint32_t>(round));
      MainWindow& w = f.window;
      IntelligenceFieldOf(w)->setValue(uniform(0, 1) ? uniform(0, 30) : 100);
      const QString where = QStringLiteral("seed %1, round %2").arg(seed).arg(round);

      // If the loop does not return within a second of the close, stop
      // the series by force so the test can report instead of hanging.
      bool watchdogFired = false;
      QTimer watchdog;
      watchdog.setSingleShot(true);
      watchdog.setInterval(1000);
      QObject::connect(&watchdog, &QTimer::timeout, [&] {
        watchdogFired = true;
        w.game().Close();
        QCoreApplication::exit(2);
      });
      GameState atClose;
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
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(SeriesButton(w), Qt::LeftButton); });
        QTimer::singleShot(delay, &w, [&] {
          if (moment >= 2) {
            QTest::mouseClick(uniform(0, 1) ? SeriesButton(w) : NewGameButton(w), Qt::LeftButton);
            if (moment == 3) QTest::mouseClick(NewGameButton(w), Qt::LeftButton);
            if (moment == 4) QTest::mouseClick(SeriesButton(w), Qt::LeftButton);
          }
          // Closed in the same pause or in one of the next ones.
          if (uniform(0, 1)) {
            close();
            QVERIFY2(atClose.seriesRunning && atClose.seriesIdle == (moment >= 2),
                     "closed at another moment than meant");
          } else {
            QMetaObject::invokeMethod(&w, close, Qt::QueuedConnection);
          }
        });
      }
      const int code = QApplication::exec();

      QVERIFY2(!watchdogFired,
               qPrintable(where + ": the event loop did not return after the close"));
      if (moment == 1) QVERIFY2(atClose.seriesRunning && !atClose.seriesIdle, qPrintable(where));
      if (moment == 0)
        QVERIFY2(atClose.gameActive || !atClose.resultText.empty(), qPrintable(where));
      QCOMPARE(code, 0);
      QVERIFY2(w.isHidden(), qPrintable(where));
      // What the loop left pending must not start anything either.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      const GameState& s = f.state();
      QVERIFY2(!s.seriesRunning, qPrintable(where));
      QVERIFY2(s.seriesIdle, qPrintable(where));
      QVERIFY2(!s.gameActive, qPrintable(where));
      QVERIFY2(!TurnTimerOf(w)->isActive(), qPrintable(where));
      QVERIFY2(s.deferred == Deferred::kNone, qPrintable(where));
      QVERIFY2(IsWellFormed(s.board), qPrintable(where));
      // The series finished the game it was in and started no other; a
      // series that ignored the close would have run on to its draw limit.
      const auto games = [](const GameState& g) { return g.crossWins + g.draws + g.circleWins; };
      QVERIFY2(s.crossWins >= atClose.crossWins && s.draws >= atClose.draws &&
                   s.circleWins >= atClose.circleWins && games(s) - games(atClose) <= 1,
               qPrintable(QStringLiteral("%1: %2 games at the close, %3 after it")
                              .arg(where)
                              .arg(games(atClose))
                              .arg(games(s))));
    }
  }
};

QTEST_MAIN(StormTest)
#include "tst_storm.moc"
