// SPDX-License-Identifier: GPL-3.0-or-later
// A storm of random user actions on the real window: clicks anywhere on the
// board, the buttons at any moment (also while a series runs), the check box,
// typing into the intelligence field, Enter and Space with the focus anywhere,
// resizes down to a few pixels, hiding and showing, and waits that let the
// window's timers run in between. After every action, and after every
// timeout of the window's timers (the circle's reply, a series' frame, the
// clock), the game's invariants are checked.
//
// The storm is a chain of steps in the event loop, as the program's own loop
// runs them: each step acts, checks and then queues its successor, so the
// window's timers run between two steps as they run between two user events.
//
// Replay a failure with TICTAC_STORM_SEED=<seed>; TICTAC_STORM_EVENTS sets
// the number of actions (for soak runs; beyond five minutes QtTest's own
// QTEST_FUNCTION_TIMEOUT, in ms, must be raised too). The timers go by wall
// time, so a replay follows the same actions but not always the same timer
// events between them.
#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <random>

#include "pixels.h"
#include "window/announcer.h"
#include "window/boardgeometry.h"
#include "window/intelligencefield.h"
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

std::uint32_t stormSeed() {
  if (const char* s = std::getenv("TICTAC_STORM_SEED"); s && *s)
    return static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10));
  return kDefaultSeed;
}

long stormEvents() {
  if (const char* s = std::getenv("TICTAC_STORM_EVENTS"); s && *s)
    return std::max(1L, std::strtol(s, nullptr, 10));
  return kDefaultEvents;
}

bool inGame(Phase phase) { return phase == Phase::CrossToMove || phase == Phase::CircleToMove; }
bool inSeries(Phase phase) { return phase == Phase::Series; }

QString text(const Board& board) { return textOf(board); }

const char* phaseName(Phase phase) {
  switch (phase) {
    case Phase::Over: return "over";
    case Phase::CrossToMove: return "cross to move";
    case Phase::CircleToMove: return "circle to move";
    case Phase::Series: return "series";
  }
  return "?";
}

// The board view's pixels as the screen has them once pending paints are
// done. Only posted events are delivered, so no timer moves the game on.
QImage settledBoardOnScreen(MainWindow& w) {
  QCoreApplication::sendPostedEvents();
  return boardOnScreen(w);
}

// What one check sees.
struct Snapshot {
  GameState s;
  QString clock;
  QString caption;
  QString result;
  bool replyTimer = false;
  bool seriesTimer = false;
  bool clockTimer = false;
  Board shown = kEmptyBoard;  // what the board view shows
};

class Storm {
 public:
  Storm(WindowFixture& f, std::uint32_t seed, long events)
      : m_f(f), m_seed(seed), m_budget(events), m_rng(seed) {
    m_prev = snap();
    // A timer can change the game between two actions: the circle's reply
    // ends a game, a series step plays and counts, the clock moves on. So
    // every timeout is checked as well; this runs after the window's own
    // handler, which was connected first.
    QObject::connect(replyTimer(m_f.window), &QTimer::timeout, &m_f.window, [this] {
      if (m_f.state().board != m_prev.s.board) note(QStringLiteral("timer: circle"));
      check();
    });
    QObject::connect(seriesTimer(m_f.window), &QTimer::timeout, &m_f.window, [this] {
      ++m_quietSteps;
      check();
    });
    QObject::connect(clockTimer(m_f.window), &QTimer::timeout, &m_f.window, [this] { check(); });
  }

  long sent() const { return m_sent; }
  int seriesStarted() const { return m_seriesStarted; }
  int looks() const { return m_looks; }
  int results() const { return m_results; }
  const QString& failure() const { return m_failure; }

  // Runs the whole storm and returns once no series is left running.
  void run() {
    queue(0);
    m_loop.exec();
  }

 private:
  enum class Kind {
    Board,
    NewGame,
    Series,
    CheckBox,
    Type,
    Enter,
    Space,
    Focus,
    Resize,
    HideShow,
    Wait,
    Look
  };

  Snapshot snap() const {
    const MainWindow& w = m_f.window;
    return {m_f.state(),
            clockLabel(w)->text(),
            seriesButton(w)->text(),
            resultLabel(w)->text(),
            replyTimer(w)->isActive(),
            seriesTimer(w)->isActive(),
            clockTimer(w)->isActive(),
            boardView(w)->board()};
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

  void queue(int ms) {
    QTimer::singleShot(ms, &m_f.window, [this] { step(); });
  }

  void fail(const QString& what) {
    if (!m_failure.isEmpty()) return;
    flushQuietSteps();
    QStringList recent(m_history.begin(), m_history.end());
    m_failure = QStringLiteral(
                    "storm seed %1 (replay with TICTAC_STORM_SEED=%1), event %2 of %3: %4\n"
                    "  last actions, oldest first:\n    %5")
                    .arg(m_seed)
                    .arg(m_sent)
                    .arg(m_budget)
                    .arg(what, recent.join(QStringLiteral("\n    ")));
  }

  void remember(const QString& line) {
    m_history.push_back(line);
    if (m_history.size() > 24) m_history.pop_front();
  }
  // The series' frames since the last action, as one line.
  void flushQuietSteps() {
    if (m_quietSteps == 0) return;
    remember(QStringLiteral("   %1 series frames").arg(m_quietSteps));
    m_quietSteps = 0;
  }
  void note(const QString& action) {
    flushQuietSteps();
    remember(QStringLiteral("#%1 [%2] %3").arg(m_sent).arg(phaseName(m_f.state().phase), action));
  }

  // One random action, or, once the budget is spent or a check failed, the
  // winding down: stop whatever series is still running, then return.
  void step() {
    if (m_sent >= m_budget || !m_failure.isEmpty()) {
      windDown();
      return;
    }
    ++m_sent;
    m_seriesSteps = m_f.state().phase == Phase::Series ? m_seriesSteps + 1 : 0;
    const int delay = act();
    check();
    queue(delay);
  }

  void windDown() {
    if (m_f.window.game().isSeriesRunning()) {
      note(QStringLiteral("click Abbruch to wind down"));
      seriesButton(m_f.window)->click();
      check();
    }
    m_loop.quit();
  }

  Kind pick() {
    const bool visible = m_f.window.isVisible();
    // A series that has run for long gets stopped, as a person would.
    if (visible && m_seriesSteps > 400) return Kind::Series;
    if (!visible) {
      const int r = uniform(0, 9);
      return r < 5 ? Kind::HideShow : r < 7 ? Kind::Resize : Kind::Wait;
    }
    struct Weight {
      Kind kind;
      int weight;
    };
    static constexpr Weight kWeights[] = {
        {Kind::Board, 46}, {Kind::NewGame, 6},  {Kind::Series, 4}, {Kind::CheckBox, 3},
        {Kind::Type, 6},   {Kind::Enter, 4},    {Kind::Space, 2},  {Kind::Focus, 4},
        {Kind::Resize, 5}, {Kind::HideShow, 1}, {Kind::Wait, 2},   {Kind::Look, 1},
    };
    int total = 0;
    for (const auto& w : kWeights) total += w.weight;
    int r = uniform(0, total - 1);
    for (const auto& w : kWeights) {
      if (r < w.weight) return w.kind;
      r -= w.weight;
    }
    return Kind::Board;
  }

  // Acts once; returns how long the storm leaves the window alone after it.
  int act() {
    MainWindow& w = m_f.window;
    const Kind kind = pick();
    switch (kind) {
      case Kind::Board: clickBoard(); break;
      case Kind::NewGame:
        note(QStringLiteral("click Neues Spiel"));
        m_mayNewGame = true;
        QTest::mouseClick(newGameButton(w), Qt::LeftButton);
        break;
      case Kind::Series: {
        note(QStringLiteral("click %1").arg(seriesButton(w)->text()));
        m_maySeries = true;
        const Phase before = m_f.state().phase;
        if (!inSeries(before)) ++m_seriesStarted;
        QTest::mouseClick(seriesButton(w), Qt::LeftButton);
        if (before == Phase::Series && seriesButton(w)->text() != kSeriesCaption)
          fail(QStringLiteral("after \"Abbruch\" the button reads \"%1\"")
                   .arg(seriesButton(w)->text()));
        break;
      }
      case Kind::CheckBox:
        note(QStringLiteral("click Computer beginnt"));
        QTest::mouseClick(computerBeginsBox(w), Qt::LeftButton);
        break;
      case Kind::Type: type(); break;
      case Kind::Enter:
      case Kind::Space: {
        QWidget* target = keyTarget();
        const Qt::Key key = kind == Kind::Space ? Qt::Key_Space
                            : chance(0.8)       ? Qt::Key_Return
                                                : Qt::Key_Enter;
        note(QStringLiteral("key %1 on %2")
                 .arg(key == Qt::Key_Space ? "Space" : "Enter")
                 .arg(target->metaObject()->className()));
        m_mayNewGame = m_maySeries = true;
        QTest::keyClick(target, key);
        break;
      }
      case Kind::Focus: {
        if (chance(0.3)) {
          QWidget* target = keyTarget();
          note(QStringLiteral("Tab"));
          QTest::keyClick(target, Qt::Key_Tab, chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
        } else {
          QWidget* const targets[] = {computerBeginsBox(w), newGameButton(w), seriesButton(w),
                                      intelligenceField(w), &w};
          QWidget* target = targets[uniform(0, 4)];
          note(QStringLiteral("focus %1").arg(target->metaObject()->className()));
          target->setFocus(Qt::OtherFocusReason);
        }
        break;
      }
      case Kind::Resize: {
        // The board view gets the width beyond the side panel; tiny views,
        // those whose cells are zero wide (61..66 px) among them, and back.
        const int r = uniform(0, 9);
        const int side = r < 3 ? uniform(0, 80) : r < 5 ? uniform(61, 67) : 0;
        const QSize size = side > 0 || r < 5 ? QSize(layout::kSidePanelWidth + side +
                                                         uniform(0, 3) * uniform(0, 40),
                                                     side + uniform(0, 3) * uniform(0, 40))
                           : r < 7
                               ? layout::kWindowSize
                               : QSize(uniform(layout::kSidePanelWidth, 1500), uniform(1, 1000));
        note(QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height()));
        w.resize(size);
        break;
      }
      case Kind::HideShow:
        if (w.isVisible()) {
          note(QStringLiteral("hide"));
          w.hide();
        } else {
          note(QStringLiteral("show"));
          w.show();
        }
        break;
      case Kind::Wait: {
        // Mostly short; now and then long enough for a reply or two.
        const int ms = chance(0.9) ? uniform(0, 5) : uniform(0, 120);
        if (chance(0.5)) {
          // The event loop runs the window's timers inside this action.
          note(QStringLiteral("qWait %1").arg(ms));
          QTest::qWait(ms);
        } else {
          note(QStringLiteral("pause %1").arg(ms));
          return ms;
        }
        break;
      }
      case Kind::Look: look(); break;
    }
    return 0;
  }

  QWidget* keyTarget() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == &m_f.window) return focus;
    if (QWidget* last = m_f.window.focusWidget()) return last;
    return &m_f.window;
  }

  void type() {
    QSpinBox* spin = intelligenceField(m_f.window);
    static const char* const kTexts[] = {"0",   "1",   "5",   "12",  "42", "77", "99",
                                         "100", "101", "150", "999", "-",  "-5", "+3",
                                         "abc", "x9",  " ",   "",    "00", "1e2"};
    const QString typed = QString::fromLatin1(
        kTexts[uniform(0, static_cast<int>(std::size(kTexts)) - 1)]);
    const int how = uniform(0, 9);
    if (how < 6) {
      note(QStringLiteral("type \"%1\" into an emptied Intelligenz").arg(typed));
      QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(spin, Qt::Key_Delete);
      QTest::keyClicks(spin, typed);
    } else if (how < 8) {
      note(QStringLiteral("type \"%1\" at the cursor").arg(typed));
      QTest::keyClicks(spin, typed);
    } else {
      const Qt::Key keys[] = {Qt::Key_Up,        Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                              Qt::Key_Backspace, Qt::Key_Home, Qt::Key_End};
      const Qt::Key key = keys[uniform(0, static_cast<int>(std::size(keys)) - 1)];
      note(QStringLiteral("key %1 in Intelligenz").arg(int(key), 0, 16));
      QTest::keyClick(spin, key);
    }
  }

  // A point in the board view: inside a cell, exactly on a grid line, in
  // the margins or anywhere at all, the view's edges included.
  void clickBoard() {
    BoardView* view = boardView(m_f.window);
    const int w = view->width(), h = view->height();
    const BoardGeometry g = computeGeometry(w, h);
    // Below ~67 px the cell size is zero or negative; aim as if it were 1.
    const int cellSide = std::max(g.cell, 1);
    const auto along = [&](int origin) {
      return chance(0.5) ? origin + uniform(0, 3) * cellSide + uniform(-1, 1) * uniform(0, 1)
                         : origin + uniform(-cellSide, 4 * cellSide);
    };
    QPoint at;
    const int r = uniform(0, 9);
    if (r < 4 && g.cell > 2) {
      at = QPoint(g.left + uniform(0, 2) * g.cell + uniform(1, g.cell - 2),
                  g.top + uniform(0, 2) * g.cell + uniform(1, g.cell - 2));
    } else if (r < 7) {
      at = QPoint(along(g.left), along(g.top));
    } else {
      at = QPoint(uniform(-2, std::max(0, w + 1)), uniform(-2, std::max(0, h + 1)));
    }
    // QTest clicks the centre when given the null point.
    if (at.isNull()) at.setY(1);
    const Qt::MouseButton button = chance(0.85)  ? Qt::LeftButton
                                   : chance(0.5) ? Qt::RightButton
                                                 : Qt::MiddleButton;
    const Qt::KeyboardModifiers mods = chance(0.9) ? Qt::NoModifier : Qt::ShiftModifier;
    note(QStringLiteral("click board %1,%2 in %3x%4").arg(at.x()).arg(at.y()).arg(w).arg(h));

    const GameState before = m_f.state();
    QTest::mouseClick(view, button, mods, at);
    const GameState& after = m_f.state();

    // What the click can have done, judged from the point alone.
    int changed = 0, cell = -1;
    for (int i = 0; i < kCellCount; ++i)
      if (after.board[i] != before.board[i]) ++changed, cell = i;
    if (!inGame(before.phase)) {
      if (after.board != before.board || after.phase != before.phase)
        return fail(QStringLiteral("a click outside an interactive game changed %1 into %2")
                        .arg(text(before.board), text(after.board)));
      return;
    }
    if (changed > 1) return fail(QStringLiteral("one click changed %1 cells").arg(changed));
    if (changed == 1) {
      const Mark mark = before.phase == Phase::CircleToMove ? Mark::Circle : Mark::Cross;
      if (before.board[cell] != Mark::Empty || after.board[cell] != mark)
        return fail(QStringLiteral("the click changed cell %1 of %2 into %3; %4")
                        .arg(cell + 1)
                        .arg(text(before.board), text(after.board), phaseName(before.phase)));
      if (after.phase == before.phase)
        return fail(QStringLiteral("a mark was placed but the move was not handed over"));
    } else if (after.phase != before.phase) {
      return fail(QStringLiteral("nothing was placed but the move changed hands"));
    }
    const int inColumn = g.cell > 0 ? (at.x() - g.left) : -1;
    const int inRow = g.cell > 0 ? (at.y() - g.top) : -1;
    const bool inside = g.cell > 2 && inColumn > 0 && inRow > 0 && inColumn < 3 * g.cell &&
                        inRow < 3 * g.cell && inColumn % g.cell != 0 && inRow % g.cell != 0;
    const bool farOut = g.cell <= 0 || at.x() < g.left - g.cell || at.y() < g.top - g.cell ||
                        at.x() >= g.left + 4 * g.cell || at.y() >= g.top + 4 * g.cell;
    if (inside) {
      const int expected = cellIndex(inColumn / g.cell, inRow / g.cell);
      if (before.board[expected] == Mark::Empty && cell != expected)
        return fail(
            QStringLiteral("a click inside empty cell %1 did not mark it").arg(expected + 1));
      if (before.board[expected] != Mark::Empty && changed != 0)
        return fail(QStringLiteral("a click on taken cell %1 marked cell %2")
                        .arg(expected + 1)
                        .arg(cell + 1));
    } else if (farOut && changed != 0) {
      return fail(QStringLiteral("a click far outside the grid marked cell %1").arg(cell + 1));
    }
  }

  // What the screen shows of the board, at a quiet moment of an
  // interactive game: every change of the board must have reached it.
  void look() {
    MainWindow& w = m_f.window;
    const bool interactive = inGame(m_f.state().phase) || m_f.state().result != Result::Open;
    if (!w.isVisible() || !interactive || boardView(w)->width() <= 0 ||
        boardView(w)->height() <= 0 || !grabsDevicePixels(w))
      return;
    note(QStringLiteral("look at the board"));
    if (!QTest::qWaitForWindowExposed(&w))
      return fail(QStringLiteral("the shown window is not exposed"));
    // Waiting for the exposure may have let a reply in.
    const Board board = m_f.state().board;
    const QImage shown = settledBoardOnScreen(w);
    if (m_f.state().board != board)
      return fail(QStringLiteral("the board changed while only paints were delivered"));
    const QImage expected = renderBoard(boardView(w)->size(), shown.devicePixelRatio(), board);
    ++m_looks;
    const int worst = worstChannel(shown, expected);
    if (worst > 3)
      fail(QStringLiteral("the board view shows something else than %1 (off by %2)")
               .arg(text(board))
               .arg(worst));
  }

  void check() {
    if (!m_failure.isEmpty()) return;
    const Snapshot now = snap();
    const QString why = violation(now);
    if (!why.isEmpty()) {
      fail(why +
           QStringLiteral("\n  before: %1\n  now:    %2").arg(describe(m_prev), describe(now)));
      return;
    }
    if (m_prev.s.result == Result::Open && now.s.result != Result::Open) ++m_results;
    m_prev = now;
    m_mayNewGame = m_maySeries = false;
  }

  static QString describe(const Snapshot& snapshot) {
    const GameState& s = snapshot.s;
    return QStringLiteral("%1 %2, %3+%4+%5 \"%6\", shown %7, caption \"%8\", timers %9%10%11")
        .arg(text(s.board), phaseName(s.phase))
        .arg(s.score.crossWins)
        .arg(s.score.draws)
        .arg(s.score.circleWins)
        .arg(snapshot.result)
        .arg(text(snapshot.shown))
        .arg(snapshot.caption)
        .arg(snapshot.replyTimer ? "reply " : "")
        .arg(snapshot.seriesTimer ? "series " : "")
        .arg(snapshot.clockTimer ? "clock" : "");
  }

  QString violation(const Snapshot& now) const {
    const GameState& n = now.s;
    const GameState& p = m_prev.s;
    const QString board = text(n.board);

    // What the window shows and runs follows the game's phase.
    if (now.result != resultText(n.result))
      return QStringLiteral("the result label shows \"%1\", not the result").arg(now.result);
    if (now.replyTimer != (n.phase == Phase::CircleToMove))
      return QStringLiteral("the reply timer is %1 while the game is %2")
          .arg(now.replyTimer ? "on" : "off", phaseName(n.phase));
    if (now.clockTimer != inGame(n.phase))
      return QStringLiteral("the clock timer is %1 while the game is %2")
          .arg(now.clockTimer ? "on" : "off", phaseName(n.phase));
    if (now.seriesTimer != inSeries(n.phase))
      return QStringLiteral("the series timer is %1 while the game is %2")
          .arg(now.seriesTimer ? "on" : "off", phaseName(n.phase));
    if (now.caption != (n.phase == Phase::Series ? kStopCaption : kSeriesCaption))
      return QStringLiteral("the series button reads \"%1\" while the game is %2")
          .arg(now.caption, phaseName(n.phase));
    if (n.score.crossWins < 0 || n.score.circleWins < 0 || n.score.draws < 0 ||
        n.score.draws > kSeriesDrawLimit)
      return QStringLiteral("counters out of range");
    // The computer plays with what the field shows, committed or not, in
    // range or not; text that is no number reads 0.
    const auto* field = find<IntelligenceField>(m_f.window, "intelligenceField");
    bool isNumber = false;
    const int shown = field->locale().toInt(field->cleanText().trimmed(), &isNumber);
    if (field->typedValue() != (isNumber ? shown : 0))
      return QStringLiteral("intelligence %1 from \"%2\"")
          .arg(field->typedValue())
          .arg(field->text());

    const int crosses = marksOf(n.board, Mark::Cross), circles = marksOf(n.board, Mark::Circle);
    if (inSeries(n.phase)) {
      // Each series step plays the circle and the cross's reply, or the
      // circle that fills the board.
      if (n.result != Result::Open) return QStringLiteral("a result text during a series");
      if (circles != crosses && !(circles == crosses + 1 && !hasEmptyCell(n.board)))
        return QStringLiteral("series board %1 is no step of the series").arg(board);
      // The board shows a position after a cross's move: the circle that
      // fills the board waits for the next frame.
      const int shownCrosses = marksOf(now.shown, Mark::Cross);
      if (shownCrosses != marksOf(now.shown, Mark::Circle) || !hasEmptyCell(now.shown))
        return QStringLiteral("the series' board shows %1").arg(text(now.shown));
    } else if (now.shown != n.board) {
      return QStringLiteral("the board view shows %1").arg(text(now.shown));
    } else {
      if (std::abs(crosses - circles) > 1)
        return QStringLiteral("interactive board %1 with %2 crosses and %3 circles")
            .arg(board)
            .arg(crosses)
            .arg(circles);
      if (inGame(n.phase)) {
        if (n.result != Result::Open) return QStringLiteral("a result text in a running game");
        if (boardResult(n.board) != Result::Open)
          return QStringLiteral("finished board %1 still in play").arg(board);
        if ((crosses > circles && n.phase != Phase::CircleToMove) ||
            (circles > crosses && n.phase != Phase::CrossToMove))
          return QStringLiteral("board %1 with the wrong side to move").arg(board);
      } else if (n.result != Result::Open) {
        if (n.result != boardResult(n.board))
          return QStringLiteral("result \"%1\" on board %2").arg(now.result, board);
      } else if (hasEmptyCell(n.board)) {
        // No game and no result: only a series leaves that, on a full board.
        return QStringLiteral("no game, no result, and board %1 is not a series' end").arg(board);
      }
    }

    // Between this check and the last one; a click on the series button
    // may have started one from zero.
    const bool restart = m_maySeries;
    if (!restart && (n.score.crossWins < p.score.crossWins ||
                     n.score.circleWins < p.score.circleWins || n.score.draws < p.score.draws))
      return QStringLiteral("a counter went down without a series start");
    if (inSeries(p.phase) && !restart) {
      // A frame plays kSeriesStepsPerTick steps, five to a game.
      const int counted = gamesCounted(n) - gamesCounted(p);
      if (counted < 0 || counted > kSeriesStepsPerTick / 5 + 1)
        return QStringLiteral("%1 series games counted in one frame").arg(counted);
    }
    if (inSeries(p.phase) && !inSeries(n.phase)) {
      // Only a stop or the draw limit ends a series; a stop plays its game
      // out and starts nothing.
      if (!m_mayNewGame && !m_maySeries && n.score.draws != kSeriesDrawLimit)
        return QStringLiteral("a series ended without a stop");
      if (hasEmptyCell(n.board))
        return QStringLiteral("a series ended on the unfinished board %1").arg(board);
      if (inGame(n.phase)) return QStringLiteral("a game began as the series stopped");
    }
    if (!inSeries(p.phase) && !inSeries(n.phase) && !m_maySeries) {
      // Interactive play: each result shown is counted once, by its kind.
      const bool shownNow = p.result == Result::Open && n.result != Result::Open;
      const int crossDelta = n.score.crossWins - p.score.crossWins;
      const int drawDelta = n.score.draws - p.score.draws;
      const int circleDelta = n.score.circleWins - p.score.circleWins;
      const int wantCross = shownNow && n.result == Result::CrossWin;
      const int wantDraw = shownNow && n.result == Result::Draw;
      const int wantCircle = shownNow && n.result == Result::CircleWin;
      if (crossDelta != wantCross || drawDelta != wantDraw || circleDelta != wantCircle)
        return QStringLiteral("counters moved by %1/%2/%3 for \"%4\" after \"%5\"")
            .arg(crossDelta)
            .arg(drawDelta)
            .arg(circleDelta)
            .arg(now.result, m_prev.result);
      if (!m_mayNewGame) {
        // Without a button nothing restarts: marks stay, results stay, and a
        // game over stays over with its clock standing still.
        for (int i = 0; i < kCellCount; ++i)
          if (p.board[i] != Mark::Empty && n.board[i] != p.board[i])
            return QStringLiteral("board %1 became %2 without a new game")
                .arg(text(p.board), board);
        if (inGame(n.phase) && !inGame(p.phase)) return QStringLiteral("a game started by itself");
        if (p.result != Result::Open && n.result != p.result)
          return QStringLiteral("the result changed without a new game");
        if (!inGame(p.phase) && (n.board != p.board || now.clock != m_prev.clock))
          return QStringLiteral("a finished game moved on");
      }
    }
    return {};
  }

  WindowFixture& m_f;
  std::uint32_t m_seed;
  long m_budget;
  std::mt19937 m_rng;
  QEventLoop m_loop;
  long m_sent = 0;
  // Storm steps while the current series runs unstopped.
  int m_seriesSteps = 0;
  int m_quietSteps = 0;
  int m_seriesStarted = 0;
  int m_looks = 0;
  int m_results = 0;
  bool m_mayNewGame = false;
  bool m_maySeries = false;
  Snapshot m_prev;
  QString m_failure;
  std::deque<QString> m_history;
};

}  // namespace

class StormTest : public QObject {
  Q_OBJECT
 private slots:
  void randomActionsKeepTheGameConsistent() {
    const std::uint32_t seed = stormSeed();
    const long events = stormEvents();
    WindowFixture f(seed);
    f.window.activateWindow();
    Storm storm(f, seed, events);
    storm.run();
    qInfo(
        "storm seed %u: %ld events, %d games won or drawn, %d series started, %d looks at the "
        "board",
        seed, storm.sent(), storm.results(), storm.seriesStarted(), storm.looks());
    if (!storm.failure().isEmpty()) qWarning("%s", qPrintable(storm.failure()));
    QVERIFY2(storm.failure().isEmpty(), "the storm broke an invariant, see above");
    QCOMPARE(storm.sent(), events);
    QVERIFY(!f.window.game().isSeriesRunning());
    QVERIFY(!seriesTimer(f.window)->isActive());
  }

  // Found by the storm: a series' game ends on the circle's move that fills
  // the board, which its frames do not show. Once a paint the window system
  // asked for (showing the window again) had drawn that circle, "Neues
  // Spiel" left it standing on the empty board.
  void newGameClearsTheLastCircleOfAStoppedSeries() {
    WindowFixture f(7);
    if (!grabsDevicePixels(f.window))
      QSKIP("this platform's screen grab does not hand back device pixels");
    intelligenceField(f.window)->setValue(100);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(!f.window.game().isSeriesRunning());
    QVERIFY(!hasEmptyCell(f.state().board));
    f.window.hide();
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    settledBoardOnScreen(f.window);
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QCOMPARE(f.state().board, kEmptyBoard);
    // The cross is to move: no reply changes the board now.
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    const QImage empty = renderBoard(boardView(f.window)->size(), f.window.devicePixelRatioF(),
                                     kEmptyBoard);
    QTRY_VERIFY2_WITH_TIMEOUT(worstChannel(settledBoardOnScreen(f.window), empty) <= 3,
                              "a mark of the series stays on the new game's board", kHangMs);
  }

  // Closing the window at a random moment: while a game is played, or while
  // a series runs. The event loop must return, as the program's main()
  // returns from exec(), and leave nothing running behind.
  void closingEndsTheEventLoop_data() {
    QTest::addColumn<int>("moment");
    QTest::newRow("interactive game") << 0;
    QTest::newRow("series") << 1;
  }
  void closingEndsTheEventLoop() {
    QFETCH(int, moment);
    const std::uint32_t seed = stormSeed() + static_cast<std::uint32_t>(moment);
    std::mt19937 rng(seed);
    const auto uniform = [&](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    for (int round = 0; round < 6; ++round) {
      WindowFixture f(seed + static_cast<std::uint32_t>(round));
      MainWindow& w = f.window;
      intelligenceField(w)->setValue(uniform(0, 1) ? uniform(0, 30) : 100);
      const QString where = QStringLiteral("seed %1, round %2").arg(seed).arg(round);

      GameState atClose;
      const auto close = [&] {
        atClose = f.state();
        w.close();
      };

      const int delay = uniform(0, 40);
      if (moment == 0) {
        QTimer::singleShot(0, &w, [&] {
          for (int i = uniform(0, 3); i > 0; --i) f.clickCell(uniform(1, 9));
        });
        QTimer::singleShot(delay, &w, close);
      } else {
        QTimer::singleShot(0, &w, [&] { QTest::mouseClick(seriesButton(w), Qt::LeftButton); });
        // Closed in a frame's pause or in one of the next ones.
        QTimer::singleShot(delay, &w, [&] {
          if (uniform(0, 1))
            close();
          else
            QMetaObject::invokeMethod(&w, close, Qt::QueuedConnection);
        });
      }
      const LoopRun run = execUnlessHung();

      QVERIFY2(!run.hung, qPrintable(where + ": the event loop did not return after the close"));
      if (moment == 1) QVERIFY2(atClose.phase == Phase::Series, qPrintable(where));
      if (moment == 0)
        QVERIFY2(inGame(atClose.phase) || atClose.result != Result::Open, qPrintable(where));
      QCOMPARE(run.code, 0);
      QVERIFY2(w.isHidden(), qPrintable(where));
      // What the loop left pending must not start anything either: no
      // series step, no reply, no clock.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
      QVERIFY2(!seriesTimer(w)->isActive(), qPrintable(where));
      QVERIFY2(!replyTimer(w)->isActive(), qPrintable(where));
      QVERIFY2(!clockTimer(w)->isActive(), qPrintable(where));
      const GameState& s = f.state();
      // A series that ignored the close would have run on to its draw
      // limit.
      QVERIFY2(s.score.crossWins >= atClose.score.crossWins &&
                   s.score.draws >= atClose.score.draws &&
                   s.score.circleWins >= atClose.score.circleWins &&
                   gamesCounted(s) - gamesCounted(atClose) <= 1,
               qPrintable(QStringLiteral("%1: %2 games at the close, %3 after it")
                              .arg(where)
                              .arg(gamesCounted(atClose))
                              .arg(gamesCounted(s))));
    }
  }
};

QTEST_MAIN(StormTest)
#include "tst_storm.moc"
