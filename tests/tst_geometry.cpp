// SPDX-License-Identifier: GPL-3.0-or-later
// Where the grid lies in the board view and which cell a click hits.
#include <QTest>

#include "window/boardgeometry.h"
#include "window/layout.h"

using namespace tictac;

namespace {
// What cellAt answers for a point on no cell.
constexpr int kNoCell = -1;
}  // namespace

class GeometryTest : public QObject {
  Q_OBJECT
 private slots:
  void gridIsASquareCentredWithA32PxMargin_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("cell");
    const QSize shipped = layout::kBoardView.size();
    QTest::newRow("shipped") << shipped.width() << shipped.height() << 51 << 32 << 216;
    QTest::newRow("tall view centres vertically") << 400 << 900 << 32 << 282 << 112;
    QTest::newRow("wide view centres horizontally") << 1500 << 500 << 532 << 32 << 145;
    QTest::newRow("square") << 364 << 364 << 32 << 32 << 100;
    QTest::newRow("67 px is the smallest with a cell") << 67 << 67 << 32 << 32 << 1;
    QTest::newRow("66 px has no cell") << 66 << 66 << 32 << 32 << 0;
    QTest::newRow("62 px has no cell") << 62 << 62 << 32 << 32 << 0;
    QTest::newRow("61 px gives a negative cell") << 61 << 61 << 32 << 32 << -1;
    QTest::newRow("10 px gives a negative cell") << 10 << 10 << 32 << 32 << -18;
  }
  void gridIsASquareCentredWithA32PxMargin() {
    QFETCH(int, w);
    QFETCH(int, h);
    const BoardGeometry g = computeGeometry(w, h);
    QTEST(g.left, "left");
    QTEST(g.top, "top");
    QTEST(g.cell, "cell");
  }

  void pointFallsInTheCellWhoseDivisionItTruncatesTo_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");
    // Shipped layout: Left 51, Top 32, Cell 216; columns start at 51, 267, 483.
    QTest::newRow("centre of cell 1") << 159 << 140 << 0;
    QTest::newRow("centre of cell 5") << 375 << 356 << 4;
    QTest::newRow("centre of cell 9") << 591 << 572 << 8;
    QTest::newRow("bottom left is cell 3") << 159 << 572 << 2;
    QTest::newRow("top right is cell 7") << 591 << 140 << 6;
    QTest::newRow("first inner vertical line is the middle column") << 267 << 140 << 3;
    QTest::newRow("one pixel left of it is the left column") << 266 << 140 << 0;
    QTest::newRow("first inner horizontal line is the middle row") << 159 << 248 << 1;
    QTest::newRow("left margin truncates to column 0") << 10 << 140 << 0;
    QTest::newRow("top margin truncates to row 0") << 375 << 5 << 3;
    QTest::newRow("right of the grid hits nothing") << 700 << 140 << kNoCell;
    QTest::newRow("below the grid hits nothing") << 159 << 700 << kNoCell;
    QTest::newRow("far left hits nothing") << -300 << 140 << kNoCell;
    // (x - Left) div Cell = 1 and (y - Top) div Cell = -1 would alias to
    // index 2, cell 3; such a point is off the board.
    QTest::newRow("a cell above the middle column hits nothing") << 375 << -200 << kNoCell;
  }
  void pointFallsInTheCellWhoseDivisionItTruncatesTo() {
    QFETCH(int, x);
    QFETCH(int, y);
    const QSize shipped = layout::kBoardView.size();
    QTEST(cellAt(computeGeometry(shipped.width(), shipped.height()), x, y), "index");
  }

  void noCellsInATinyView() {
    for (const int side : {10, 61, 64, 66})
      QCOMPARE(cellAt(computeGeometry(side, side), side / 2, side / 2), kNoCell);
  }
};

QTEST_APPLESS_MAIN(GeometryTest)
#include "tst_geometry.moc"
