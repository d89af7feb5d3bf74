// SPDX-License-Identifier: GPL-3.0-or-later
// The result of a board: cross first, then circle, then full, else open;
// the cell numbering; boards read from and written as the game's digits.
#include <QTest>

#include <optional>
#include <string>

#include "fakes.h"
#include "game/board.h"

using namespace tictac;
using tictac::test::board;
Q_DECLARE_METATYPE(tictac::Result)
Q_DECLARE_METATYPE(tictac::Mark)

class BoardTest : public QObject {
  Q_OBJECT
 private slots:
  void resultTestsCrossThenCircleThenAFullBoard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Result>("result");
    QTest::newRow("empty board is open") << "000000000" << Result::Open;
    QTest::newRow("full board without a line is a draw") << "121211212" << Result::Draw;
    QTest::newRow("left column wins with cells left") << "111000000" << Result::CrossWin;
    QTest::newRow("top row") << "100100100" << Result::CrossWin;
    QTest::newRow("middle row") << "010010010" << Result::CrossWin;
    QTest::newRow("bottom row") << "001001001" << Result::CrossWin;
    QTest::newRow("middle column") << "000111000" << Result::CrossWin;
    QTest::newRow("right column") << "000000111" << Result::CrossWin;
    QTest::newRow("diagonal 1 5 9") << "100010001" << Result::CrossWin;
    QTest::newRow("diagonal 3 5 7") << "001010100" << Result::CrossWin;
    QTest::newRow("circle line") << "220200200" << Result::CircleWin;
    QTest::newRow("circle line on a full board") << "221211212" << Result::CircleWin;
    // Only series games, played out to a full board, produce these.
    QTest::newRow("lines for both count for the cross") << "111222000" << Result::CrossWin;
    QTest::newRow("mixed line is no line") << "112000000" << Result::Open;
  }
  void resultTestsCrossThenCircleThenAFullBoard() {
    QFETCH(QString, text);
    QFETCH(Result, result);
    QCOMPARE(boardResult(board(qPrintable(text))), result);
  }

  void emptyCell() {
    QVERIFY(hasEmptyCell(kEmptyBoard));
    QVERIFY(hasEmptyCell(board("121212120")));
    QVERIFY(!hasEmptyCell(board("121211212")));
  }

  void cellNumberingRunsDownTheColumns_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("cell 1: top left") << 0 << 0 << 0;
    QTest::newRow("cell 3: bottom left") << 2 << 0 << 2;
    QTest::newRow("cell 4: top middle") << 3 << 1 << 0;
    QTest::newRow("cell 5: centre") << 4 << 1 << 1;
    QTest::newRow("cell 7: top right") << 6 << 2 << 0;
    QTest::newRow("cell 9: bottom right") << 8 << 2 << 2;
  }
  void cellNumberingRunsDownTheColumns() {
    QFETCH(int, index);
    QFETCH(int, column);
    QFETCH(int, row);
    QCOMPARE(cellColumn(index), column);
    QCOMPARE(cellRow(index), row);
    QCOMPARE(cellIndex(column, row), index);
  }

  void boardTextNamesEachCellInOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<Mark>("mark");
    QTest::newRow("lone cross in the centre") << "000010000" << 4 << Mark::Cross;
    QTest::newRow("lone circle on cell 1") << "200000000" << 0 << Mark::Circle;
    QTest::newRow("lone cross on cell 9") << "000000001" << 8 << Mark::Cross;
  }
  void boardTextNamesEachCellInOrder() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(Mark, mark);
    const std::optional<Board> read = boardFromText(text.toStdString());
    QVERIFY(read.has_value());
    for (int i = 0; i < kCellCount; ++i) QCOMPARE((*read)[i], i == index ? mark : Mark::Empty);
    QCOMPARE(boardText(*read), text.toStdString());
  }

  void boardTextRoundTripsEveryBoard() {
    for (int n = 0; n < 19683; ++n) {  // 3^9 boards
      std::string text(kCellCount, '0');
      for (int i = 0, m = n; i < kCellCount; ++i, m /= 3) text[i] = static_cast<char>('0' + m % 3);
      const std::optional<Board> read = boardFromText(text);
      if (!read || boardText(*read) != text) QFAIL(text.c_str());
    }
  }

  void textThatIsNoBoardReadsAsNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty text") << "";
    QTest::newRow("eight digits") << "00000000";
    QTest::newRow("ten digits") << "0000000000";
    QTest::newRow("digit 3") << "000030000";
    QTest::newRow("letter") << "00000000x";
    QTest::newRow("space") << "0000 0000";
  }
  void textThatIsNoBoardReadsAsNothing() {
    QFETCH(QString, text);
    QVERIFY(!boardFromText(text.toStdString()).has_value());
  }
};

QTEST_APPLESS_MAIN(BoardTest)
#include "tst_board.moc"
