// SPDX-License-Identifier: GPL-3.0-or-later
// The board played from the keyboard: Tab to it, arrows to move, Space and
// digits to play, and the frame that shows the keyboard's cell, read back
// from real paints at the scale the test runs at.
#include <QAccessible>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "pixels.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

// The number (1..9) of the cell the keyboard is on, as assistive
// technology learns it: the board's focus child; 0 for none.
int focusedCell(WindowFixture& f) {
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(boardView(f.window));
  QAccessibleInterface* cell = board ? board->focusChild() : nullptr;
  return cell ? board->indexOfChild(cell) + 1 : 0;
}

Qt::Key keyNamed(const QString& name) {
  static const std::map<QString, Qt::Key> kKeys{{"left", Qt::Key_Left},
                                                {"right", Qt::Key_Right},
                                                {"up", Qt::Key_Up},
                                                {"down", Qt::Key_Down},
                                                {"space", Qt::Key_Space}};
  if (name.size() == 1 && name[0].isDigit()) return static_cast<Qt::Key>(Qt::Key_0 + name.toInt());
  return kKeys.at(name);
}

// Device pixels of the focus blue in `area` of a grab.
int bluePixels(const QImage& image, const QRect& area) {
  int count = 0;
  const QRect device = devicePixels(area, image.devicePixelRatio()) & image.rect();
  for (int y = device.top(); y <= device.bottom(); ++y)
    for (int x = device.left(); x <= device.right(); ++x)
      if (isColour(image.pixelColor(x, y), kFocusBlue, 30)) ++count;
  return count;
}

// The device pixels where two grabs differ.
QList<QPoint> differences(const QImage& a, const QImage& b) {
  QList<QPoint> points;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) points << QPoint(x, y);
  return points;
}

// How far logical point p lies from the stroke of `mark` on cell `index`,
// in logical pixels; the marks are drawn with a 20 px pen through the
// middle of their centre pixel, so their pixels lie within 10 of it, one
// more with antialiasing.
qreal distanceFromMark(const BoardGeometry& g, int index, Mark mark, QPointF p) {
  const QPointF c(cellCentreX(g, index) + 0.5, cellCentreY(g, index) + 0.5);
  const qreal d = markSize(g);
  const QPointF v = p - c;
  if (mark == Mark::Circle) return qAbs(std::hypot(v.x(), v.y()) - d);
  if (mark != Mark::Cross) return 1e9;
  // The two diagonals from (-d, -d) to (d, d) and from (d, -d) to (-d, d).
  qreal best = 1e9;
  for (const QPointF dir : {QPointF(1, 1), QPointF(1, -1)}) {
    const qreal along = std::clamp((v.x() * dir.x() + v.y() * dir.y()) / 2, -d, d);
    const QPointF nearest = dir * along;
    best = std::min(best, std::hypot(v.x() - nearest.x(), v.y() - nearest.y()));
  }
  return best;
}

// Moves the keyboard's cell from index `from` to index `to` by arrows
// alone.
void arrowTo(QWidget* view, int from, int to) {
  const int dx = cellColumn(to) - cellColumn(from);
  const int dy = cellRow(to) - cellRow(from);
  for (int i = 0; i < qAbs(dx); ++i) QTest::keyClick(view, dx > 0 ? Qt::Key_Right : Qt::Key_Left);
  for (int i = 0; i < qAbs(dy); ++i) QTest::keyClick(view, dy > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// Records the regions the board view is asked to paint.
class PaintRecorder final : public QObject {
 public:
  explicit PaintRecorder(QWidget* view) { view->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion painted;
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QAccessible::setActive(true); }

  void tabReachesTheBoardButAClickDoesNotFocusIt() {
    WindowFixture f;
    f.window.activateWindow();
    computerBeginsBox(f.window)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(computerBeginsBox(f.window)->hasFocus(), kHangMs);
    f.clickCell(5);  // a mouse player's move leaves the focus where it was
    QCOMPARE(f.state().board[4], Mark::Cross);
    QVERIFY(computerBeginsBox(f.window)->hasFocus());
    QVERIFY(!boardView(f.window)->hasFocus());
    QVERIFY(f.tabToBoard());
    QCOMPARE(focusedCell(f), 1);
    // Shift+Tab leaves it for the spin field before it.
    QTest::keyClick(boardView(f.window), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(intelligenceField(f.window)->isAncestorOf(QApplication::focusWidget()) ||
            intelligenceField(f.window)->hasFocus());
    QCOMPARE(focusedCell(f), 0);
  }

  void keysMoveAndPlay_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("board");
    // Cells run down the columns: right is three cells on, down is one.
    QTest::newRow("right, right") << "right right" << 7 << "000000000";
    QTest::newRow("past the right edge") << "right right right" << 7 << "000000000";
    QTest::newRow("down, down") << "down down" << 3 << "000000000";
    QTest::newRow("past the bottom edge") << "down down down" << 3 << "000000000";
    QTest::newRow("past the top and left edges") << "up left" << 1 << "000000000";
    QTest::newRow("around the centre") << "right down left up right" << 4 << "000000000";
    // Space plays the keyboard's cell; the circle answers from its book.
    QTest::newRow("space, bottom left") << "down down space" << 3 << "001020000";
    QTest::newRow("digit 3 is bottom left") << "3" << 3 << "001020000";
    QTest::newRow("digit 7 is top right") << "7" << 7 << "000020100";
    QTest::newRow("digits move the focus") << "3 up" << 2 << "001020000";
    // A key on an occupied cell is a click there: nothing is written and
    // the cross is still to move.
    QTest::newRow("occupied by the circle") << "3 5" << 5 << "001020000";
    QTest::newRow("space on an occupied cell") << "3 space" << 3 << "001020000";
  }
  void keysMoveAndPlay() {
    QFETCH(QString, keys);
    WindowFixture f;
    QVERIFY(f.tabToBoard());
    for (const QString& name : keys.split(u' ')) {
      QTest::keyClick(boardView(f.window), keyNamed(name));
      // Each move waits for the circle's reply, as a player would.
      QVERIFY(QTest::qWaitFor([&] { return f.state().phase != Phase::CircleToMove; }, kHangMs));
    }
    QTEST(focusedCell(f), "focus");
    QTEST(QString::fromStdString(boardText(f.state().board)), "board");
    QCOMPARE(f.state().phase, Phase::CrossToMove);
    QVERIFY(boardView(f.window)->hasFocus());
  }

  void keysPlayTheKnownLine() {
    // 3, 4, 9, 7 by digits and 8 by an arrow and Space: the circle answers
    // 5, 1, 6, 2 and the cross wins.
    WindowFixture f;
    QVERIFY(f.tabToBoard());
    for (const Qt::Key key : {Qt::Key_3, Qt::Key_4, Qt::Key_9, Qt::Key_7}) {
      QTest::keyClick(boardView(f.window), key);
      QVERIFY(QTest::qWaitFor([&] { return f.state().phase != Phase::CircleToMove; }, kHangMs));
    }
    QCOMPARE(f.state().board, board("221122101"));
    QTest::keyClick(boardView(f.window), Qt::Key_Down);
    QTest::keyClick(boardView(f.window), Qt::Key_Space);
    QCOMPARE(f.state().board, board("221122111"));
    QCOMPARE(resultLabel(f.window)->text(), QStringLiteral("Gratulation!"));
    QCOMPARE(f.state().score.crossWins, 1);
    // The game is over: keys play nothing, as clicks would.
    QTest::keyClick(boardView(f.window), Qt::Key_Up);
    QTest::keyClick(boardView(f.window), Qt::Key_Space);
    QTest::keyClick(boardView(f.window), Qt::Key_4);
    QVERIFY(waitForReplyIdle(f.window));
    QCOMPARE(f.state().board, board("221122111"));
    QCOMPARE(f.state().score.crossWins, 1);
    QCOMPARE(focusedCell(f), 4);
  }

  void enterOnTheBoardClicksNewGame() {
    WindowFixture f;
    QVERIFY(f.tabToBoard());
    QTest::keyClick(boardView(f.window), Qt::Key_5);
    QVERIFY(f.state().board != kEmptyBoard);
    QSignalSpy clicks(newGameButton(f.window), &QPushButton::clicked);
    QTest::keyClick(boardView(f.window), Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(f.state().board, kEmptyBoard);
    QVERIFY(boardView(f.window)->hasFocus());
  }

  void frameShowsOnlyWithFocus_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("cell");
    QTest::newRow("shipped size, empty cell") << layout::kWindowSize << 1;
    QTest::newRow("shipped size, the cross") << layout::kWindowSize << 3;
    QTest::newRow("shipped size, the circle") << layout::kWindowSize << 5;
    QTest::newRow("large, the circle") << QSize(1400, 1000) << 5;
    QTest::newRow("small, empty cell") << QSize(layout::kSidePanelWidth + 300, 300) << 9;
    QTest::newRow("small, the cross") << QSize(layout::kSidePanelWidth + 300, 300) << 3;
    QTest::newRow("small, the circle") << QSize(layout::kSidePanelWidth + 300, 300) << 5;
  }
  void frameShowsOnlyWithFocus() {
    QFETCH(QSize, window);
    QFETCH(int, cell);
    const int index = cell - 1;
    WindowFixture f;
    f.window.resize(window);
    QTRY_COMPARE_WITH_TIMEOUT(boardView(f.window)->width(),
                              window.width() - layout::kSidePanelWidth, kHangMs);
    QVERIFY(f.tabToBoard());
    QTest::keyClick(boardView(f.window), Qt::Key_3);  // a cross on 3, a circle on 5
    QVERIFY(QTest::qWaitFor([&] { return f.state().board[4] == Mark::Circle; }, kHangMs));
    const QSize size = boardView(f.window)->size();
    const BoardGeometry g = computeGeometry(size.width(), size.height());
    const QRegion frameRegion = focusFrameRegion(g, index);

    arrowTo(boardView(f.window), 2, index);
    QCOMPARE(focusedCell(f), cell);
    const Board position = f.state().board;
    QCOMPARE(position, board("001020000"));
    const QImage focused = grab(boardView(f.window));

    // Without the focus nothing is drawn: not a pixel of the blue anywhere.
    computerBeginsBox(f.window)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!boardView(f.window)->hasFocus(), kHangMs);
    const QImage unfocused = grab(boardView(f.window));
    QCOMPARE(bluePixels(unfocused, QRect(QPoint(0, 0), size)), 0);
    QCOMPARE(f.state().board, position);

    // With it, the frame is there, inside the cell and clear of the grid,
    // and every pixel it changes lies in its region, outside the mark's
    // stroke: the frame lies under the marks, and only a mark's
    // antialiased edge blends with it.
    const QRect outer = focusFrameRect(g, index);
    const int width = focusFrameWidth(g);
    const Mark mark = position[index];
    const qreal dpr = focused.devicePixelRatio();
    for (const QPoint& device : differences(focused, unfocused)) {
      const QPoint p(qFloor(device.x() / dpr), qFloor(device.y() / dpr));
      QVERIFY2(frameRegion.contains(p),
               qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
      const QPointF centre = (QPointF(device) + QPointF(0.5, 0.5)) / dpr;
      QVERIFY2(distanceFromMark(g, index, mark, centre) > 9,
               qPrintable(
                   QStringLiteral("over the mark at (%1, %2)").arg(centre.x()).arg(centre.y())));
    }
    // The frame's corners and the middles of its sides are blue wherever
    // the mark leaves room, on an empty cell all of them; at least some
    // of the frame shows on any cell.
    const int in = width / 2;
    const QList<QPoint> samples{outer.topLeft() + QPoint(in, in),
                                outer.topRight() + QPoint(-in, in),
                                outer.bottomLeft() + QPoint(in, -in),
                                outer.bottomRight() - QPoint(in, in),
                                QPoint(outer.center().x(), outer.top() + in),
                                QPoint(outer.center().x(), outer.bottom() - in),
                                QPoint(outer.left() + in, outer.center().y()),
                                QPoint(outer.right() - in, outer.center().y())};
    int shown = 0;
    for (const QPoint& p : samples) {
      if (distanceFromMark(g, index, mark, QPointF(p) + QPointF(0.5, 0.5)) < 14) continue;
      ++shown;
      QVERIFY2(isColour(pixelAt(focused, p.x(), p.y()), kFocusBlue, 30),
               qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
    }
    QVERIFY(shown >= (mark == Mark::Empty ? 8 : 2));
    // No other cell has any of it.
    for (int other = 0; other < kCellCount; ++other)
      if (other != index) QCOMPARE(bluePixels(focused, focusFrameRect(g, other)), 0);
  }

  void movingTheFrameRepaintsOnlyWhereItWas() {
    WindowFixture f;
    QVERIFY(f.tabToBoard());
    // The focus-in's paint is done before the recording starts.
    QVERIFY(waitForPostedEvents());
    const QSize size = boardView(f.window)->size();
    const BoardGeometry g = computeGeometry(size.width(), size.height());
    PaintRecorder recorder(boardView(f.window));
    QTest::keyClick(boardView(f.window), Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.painted.isEmpty(), kHangMs);
    // And whatever else the key had asked to be painted.
    QVERIFY(waitForPostedEvents());
    const QRegion allowed = focusFrameRegion(g, 0) | focusFrameRegion(g, 3);
    QVERIFY2(recorder.painted.subtracted(allowed).isEmpty(),
             qPrintable(QStringLiteral("%1 rects, bounding %2,%3 %4x%5")
                            .arg(recorder.painted.rectCount())
                            .arg(recorder.painted.boundingRect().x())
                            .arg(recorder.painted.boundingRect().y())
                            .arg(recorder.painted.boundingRect().width())
                            .arg(recorder.painted.boundingRect().height())));
    // The frame has moved with the focus.
    const QImage image = grab(boardView(f.window));
    QCOMPARE(bluePixels(image, focusFrameRect(g, 0)), 0);
    QVERIFY(bluePixels(image, focusFrameRect(g, 3)) > 0);
  }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
