// SPDX-License-Identifier: GPL-3.0-or-later
// The computer-against-computer series in the real window: started and
// stopped by real clicks and keys while the window's own timer plays it a
// frame at a time in the event loop, as the program's event loop runs it.
#include <QApplication>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <vector>

#include "pixels.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

const QString kSeriesCaption = QStringLiteral("Computer gegen Computer");
const QString kStopCaption = QStringLiteral("Abbruch");

bool seriesRunning(const WindowFixture& f) { return f.window.game().isSeriesRunning(); }

// Counts the board view's paints and what each one drew.
class PaintRecorder final : public QObject {
 public:
  explicit PaintRecorder(BoardView* view) : m_view(view) { view->installEventFilter(this); }
  std::vector<Board> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_view && event->type() == QEvent::Paint) painted.push_back(m_view->board());
    return false;
  }

 private:
  BoardView* m_view;
};

}  // namespace

class SeriesWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // "Abbruch", "Neues Spiel" and closing the window each end the series on
  // the spot: the game on the board is played out and counted (a game just
  // counted is not followed by another), and nothing else begins.
  void stopEndsTheSeriesAtOnce_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("midGame");
    for (const char* how : {"Abbruch", "Neues Spiel", "Ctrl+W", "close"}) {
      QTest::addRow("%s in a game", how) << how << true;
      QTest::addRow("%s between two games", how) << how << false;
    }
  }
  void stopEndsTheSeriesAtOnce() {
    QFETCH(QString, how);
    QFETCH(bool, midGame);
    WindowFixture f;
    // Interactive scores are discarded when a series starts.
    QVERIFY(f.playCross(1));
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QCOMPARE(seriesButton(f.window)->text(), kStopCaption);
    QVERIFY(!f.active());
    QVERIFY(!replyTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
    QVERIFY(seriesTimer(f.window)->isActive());
    QVERIFY(runUntil([&] {
      const Board& board = f.state().board;
      return gamesCounted(f.state()) >= 3 && hasEmptyCell(board) == midGame;
    }));
    const int atStop = gamesCounted(f.state());
    if (how == "Abbruch")
      QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    else if (how == "Neues Spiel")
      QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    else if (how == "Ctrl+W")
      QTest::keyClick(&f.window, Qt::Key_W, Qt::ControlModifier);
    else
      f.window.close();

    const GameState& s = f.state();
    QCOMPARE(s.phase, Phase::Over);
    QVERIFY(!seriesTimer(f.window)->isActive());
    QVERIFY(!clockTimer(f.window)->isActive());
    QVERIFY(!replyTimer(f.window)->isActive());
    QCOMPARE(marks(s.board), 9);
    QCOMPARE(gamesCounted(s), atStop + (midGame ? 1 : 0));
    // Full intelligence draws every game.
    QCOMPARE(s.score, (Score{0, gamesCounted(s), 0}));
    QCOMPARE(f.window.isVisible(), how == "Abbruch" || how == "Neues Spiel");
    if (!f.window.isVisible()) return;
    QCOMPARE(seriesButton(f.window)->text(), kSeriesCaption);
    // The counts stay on display.
    QTRY_COMPARE_WITH_TIMEOUT(grab(scoreView(f.window)),
                              renderScore(scoreView(f.window)->size(), f.window.devicePixelRatioF(),
                                          s.score)
                                  .convertToFormat(QImage::Format_RGB32),
                              kHangMs);
    // Only the next "Neues Spiel" starts a game.
    QTest::mouseClick(newGameButton(f.window), Qt::LeftButton);
    QVERIFY(f.active());
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(f.playCross(5));
    QCOMPARE(marks(f.state().board), 2);
  }

  void duringASeriesTheBoardIgnoresClicks() {
    WindowFixture f;
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    const Board before = f.state().board;
    for (int n = 1; n <= 9; ++n) f.clickCell(n);
    QCOMPARE(f.state().board, before);
    QCOMPARE(f.state().phase, Phase::Series);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QVERIFY(!seriesRunning(f));
  }

  // The board is painted once a frame, with the latest position after a
  // cross's move: a circle that fills the board is not shown while the
  // series runs on.
  void seriesPaintsOnceAFrame() {
    WindowFixture f;
    if (!grabsDevicePixels(f.window))
      QSKIP("this platform's screen grab does not hand back device pixels");
    BoardView* view = boardView(f.window);
    PaintRecorder paints(view);
    int frames = 0;
    QObject::connect(seriesTimer(f.window), &QTimer::timeout, &f.window, [&] { ++frames; });
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    int looks = 0;
    std::size_t looked = 0;
    QString wrong;
    QVERIFY(runUntil([&] {
      // Once after each paint: the screen holds what it drew.
      if (paints.painted.size() == looked || !wrong.isEmpty()) return !wrong.isEmpty();
      looked = paints.painted.size();
      const Board& board = paints.painted.back();
      if (marks(board) < 2 || marks(board) != 2 * marksOf(board, Mark::Circle))
        wrong = QStringLiteral("a paint drew %1").arg(textOf(board));
      else if (worstChannel(boardOnScreen(f.window),
                            renderBoard(view->size(), f.window.devicePixelRatioF(), board)) > 3)
        wrong = QStringLiteral("the screen shows another board than %1").arg(textOf(board));
      return ++looks >= 8;
    }));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QVERIFY(seriesRunning(f));
    // The series' first frame and the window's own paints aside, one paint
    // a frame at most.
    QVERIFY2(static_cast<int>(paints.painted.size()) <= frames + 2,
             qPrintable(
                 QStringLiteral("%1 paints in %2 frames").arg(paints.painted.size()).arg(frames)));
    // A frame plays many steps: several games between two paints.
    QVERIFY(gamesCounted(f.state()) > frames);
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    // The end shows the last game whole.
    QTRY_VERIFY_WITH_TIMEOUT(worstChannel(boardOnScreen(f.window),
                                          renderBoard(view->size(), f.window.devicePixelRatioF(),
                                                      f.state().board)) <= 3,
                             kHangMs);
  }
};

QTEST_MAIN(SeriesWindowTest)
#include "tst_series_window.moc"
