// SPDX-License-Identifier: GPL-3.0-or-later
// The result of a board: cross first, then circle, then full, else open.
#include <QTest>

#include "game/board.h"

using namespace tictac;
Q_DECLARE_METATYPE(tictac::Result)

class BoardTest : public QObject {
  Q_OBJECT
 private slots:
  void resultTestsCrossThenCircleThenAFullBoard_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<Result>("result");
    QTest::newRow("empty board is open") << "000000000" << Result::kOpen;
    QTest::newRow("full board without a line is a draw") << "121211212" << Result::kDraw;
    QTest::newRow("left column wins with cells left") << "111000000" << Result::kCrossWin;
    QTest::newRow("top row") << "100100100" << Result::kCrossWin;
    QTest::newRow("middle row") << "010010010" << Result::kCrossWin;
    QTest::newRow("bottom row") << "001001001" << Result::kCrossWin;
    QTest::newRow("middle column") << "000111000" << Result::kCrossWin;
    QTest::newRow("right column") << "000000111" << Result::kCrossWin;
    QTest::newRow("diagonal 1 5 9") << "100010001" << Result::kCrossWin;
    QTest::newRow("diagonal 3 5 7") << "001010100" << Result::kCrossWin;
    QTest::newRow("circle line") << "220200200" << Result::kCircleWin;
    QTest::newRow("circle line on a full board") << "221211212" << Result::kCircleWin;
    // Only series games, played out to a full board, produce these.
    QTest::newRow("lines for both count for the cross") << "111222000" << Result::kCrossWin;
    QTest::newRow("mixed line is no line") << "112000000" << Result::kOpen;
  }
  void resultTestsCrossThenCircleThenAFullBoard() {
    QFETCH(QString, board);
    QFETCH(Result, result);
    QCOMPARE(BoardResult(board.toStdString()), result);
  }

  void emptyCell() {
    QVERIFY(HasEmptyCell(kEmptyBoard));
    QVERIFY(HasEmptyCell("121212120"));
    QVERIFY(!HasEmptyCell("121211212"));
  }

  void cellNumberingRunsDownTheColumns() {
    QCOMPARE(CellColumn(1), 0);
    QCOMPARE(CellRow(1), 0);
    QCOMPARE(CellColumn(3), 0);
    QCOMPARE(CellRow(3), 2);
    QCOMPARE(CellColumn(4), 1);
    QCOMPARE(CellRow(4), 0);
    QCOMPARE(CellColumn(5), 1);
    QCOMPARE(CellRow(5), 1);
    QCOMPARE(CellColumn(7), 2);
    QCOMPARE(CellRow(7), 0);
    QCOMPARE(CellColumn(9), 2);
    QCOMPARE(CellRow(9), 2);
  }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_board.moc"
