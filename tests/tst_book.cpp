// SPDX-License-Identifier: GPL-3.0-or-later
// The opening book: which boards it answers, with which cells, and how many
// random draws an answer costs.
#include <QTest>

#include "computer/book.h"
#include "fakes.h"

using namespace tictac;
using tictac::test::Fixture;
using tictac::test::ScriptedRandom;

namespace {

ListBook BookOf(const QStringList& items) {
  std::vector<std::string> list;
  for (const QString& item : items) list.push_back(item.toStdString());
  return ListBook(std::move(list));
}

}  // namespace

class BookTest : public QObject {
  Q_OBJECT
 private slots:
  void shippedBook_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("expected");
    // Range of the one integer draw a longer answer takes; 0 for none.
    QTest::addColumn<int>("drawRange");

    for (int d = 0; d < 9; ++d) {
      QTest::addRow("empty board, draw %d: cell %d", d, d + 1)
          << "000000000" << QList<int>{d} << d + 1 << 9;
    }
    const int corners[] = {1, 3, 7, 9};
    for (int d = 0; d < 4; ++d) {
      QTest::addRow("centre cross, draw %d: corner %d", d, corners[d])
          << "000010000" << QList<int>{d} << corners[d] << 4;
      QTest::addRow("centre circle, draw %d: corner %d", d, corners[d])
          << "000020000" << QList<int>{d} << corners[d] << 4;
    }
    for (int cell : {1, 2, 3, 4, 6, 7, 8, 9}) {
      QString cross(9, '0');
      cross[cell - 1] = '1';
      QTest::addRow("lone cross on %d: centre, no draw", cell) << cross << QList<int>{} << 5 << 0;
      QString circle(9, '0');
      circle[cell - 1] = '2';
      QTest::addRow("lone circle on %d: centre, no draw", cell) << circle << QList<int>{} << 5 << 0;
    }
    QTest::newRow("cross and circle: no book move") << "120000000" << QList<int>{} << 0 << 0;
    QTest::newRow("centre cross and corner circle: no book move")
        << "200010000" << QList<int>{} << 0 << 0;
    QTest::newRow("two crosses: no book move") << "100010000" << QList<int>{} << 0 << 0;
    QTest::newRow("full board: no book move") << "112221112" << QList<int>{} << 0 << 0;
  }
  void shippedBook() {
    QFETCH(QString, board);
    QFETCH(QList<int>, draws);
    QFETCH(int, expected);
    QFETCH(int, drawRange);
    ScriptedRandom random;
    random.strict = true;
    random.ints.assign(draws.begin(), draws.end());
    QCOMPARE(BookMove(board.toStdString(), ShippedBook(), random), expected);
    const std::vector<int> wanted = drawRange ? std::vector<int>{drawRange} : std::vector<int>{};
    QCOMPARE(random.belowCalls, wanted);
  }

  void malformedItemsGiveNoMove_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("expected");
    // Without a TAB the whole item is the answer, and its characters are
    // board digits; "0" must not become cell 0 (index -1).
    for (int d : {0, 4, 8}) {
      QTest::addRow("item without a TAB, draw %d", d)
          << QStringList{"000000000"} << QList<int>{d} << 0;
    }
    QTest::newRow("answer is a letter") << QStringList{"000000000\tx"} << QList<int>{} << 0;
    QTest::newRow("answer is 0") << QStringList{"000000000\t0"} << QList<int>{} << 0;
    QTest::newRow("drawn character is no cell digit")
        << QStringList{"000000000\t5:"} << QList<int>{1} << 0;
    QTest::newRow("empty answer") << QStringList{"000000000\t"} << QList<int>{} << 0;
    QTest::newRow("the first matching item decides, even when broken")
        << QStringList{"000000000\t", "000000000\t5"} << QList<int>{} << 0;
    QTest::newRow("a well-formed item still answers")
        << QStringList{"100000000\t", "000000000\t5"} << QList<int>{} << 5;
  }
  void malformedItemsGiveNoMove() {
    QFETCH(QStringList, items);
    QFETCH(QList<int>, draws);
    QFETCH(int, expected);
    ScriptedRandom random;
    random.strict = true;
    random.ints.assign(draws.begin(), draws.end());
    QCOMPARE(BookMove(kEmptyBoard, BookOf(items), random), expected);
    QVERIFY2(random.ints.empty(), "the scripted draw is the one the answer takes");
  }

  void brokenBookLeavesTheMoveToTheSelector() {
    Fixture f;
    const ListBook broken = BookOf({"000000000", "100000000\tx"});
    Computer computer(f.game, broken);
    f.random.strict = true;
    f.random.ints = {4};  // the item without a TAB draws its character '0'
    f.controls.computerBegins = true;
    f.game.NewGame();
    computer.ComputerTurn();
    QCOMPARE(f.state().board, Board("000020000"));  // the selector's centre
  }
};

QTEST_APPLESS_MAIN(BookTest)
#include "tst_book.moc"
