// SPDX-License-Identifier: GPL-3.0-or-later
// The opening book: which boards it answers, with which cells, and how many
// random draws an answer costs.
#include <QTest>

#include <string>
#include <vector>

#include "computer/book.h"
#include "fakes.h"

using namespace tictac;
using tictac::test::board;
using tictac::test::ScriptedRandom;

class BookTest : public QObject {
  Q_OBJECT
 private slots:
  void bookAnswers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("expected");  // a cell index, -1 for no book move
    // Range of the one integer draw several answers take; 0 for none.
    QTest::addColumn<int>("drawRange");

    for (int d = 0; d < 9; ++d) {
      QTest::addRow("empty board, draw %d: cell %d", d, d + 1)
          << "000000000" << QList<int>{d} << d << 9;
    }
    const int corners[] = {0, 2, 6, 8};
    for (int d = 0; d < 4; ++d) {
      QTest::addRow("centre cross, draw %d: corner %d", d, corners[d] + 1)
          << "000010000" << QList<int>{d} << corners[d] << 4;
      QTest::addRow("centre circle, draw %d: corner %d", d, corners[d] + 1)
          << "000020000" << QList<int>{d} << corners[d] << 4;
    }
    for (int cell : {1, 2, 3, 4, 6, 7, 8, 9}) {
      QString cross(9, '0');
      cross[cell - 1] = '1';
      QTest::addRow("lone cross on %d: centre, no draw", cell) << cross << QList<int>{} << 4 << 0;
      QString circle(9, '0');
      circle[cell - 1] = '2';
      QTest::addRow("lone circle on %d: centre, no draw", cell) << circle << QList<int>{} << 4 << 0;
    }
    QTest::newRow("cross and circle: no book move") << "120000000" << QList<int>{} << -1 << 0;
    QTest::newRow("centre cross and corner circle: no book move")
        << "200010000" << QList<int>{} << -1 << 0;
    QTest::newRow("two crosses: no book move") << "100010000" << QList<int>{} << -1 << 0;
    QTest::newRow("full board: no book move") << "112221112" << QList<int>{} << -1 << 0;
  }
  void bookAnswers() {
    QFETCH(QString, text);
    QFETCH(QList<int>, draws);
    QFETCH(int, expected);
    QFETCH(int, drawRange);
    ScriptedRandom random;
    random.strict = true;
    random.ints.assign(draws.begin(), draws.end());
    QCOMPARE(bookMove(board(qPrintable(text)), random), expected);
    const std::vector<int> wanted = drawRange ? std::vector<int>{drawRange} : std::vector<int>{};
    QCOMPARE(random.belowCalls, wanted);
    QCOMPARE(random.realCalls, 0);
  }

  void everyAnswerNamesAnEmptyCell() {
    for (const BookEntry& entry : kOpeningBook) {
      const std::string key(entry.board);
      const auto position = boardFromText(key);
      QVERIFY2(position.has_value(), key.c_str());
      QVERIFY2(!entry.answers.empty(), key.c_str());
      const int count = static_cast<int>(entry.answers.size());
      for (int d = 0; d < count; ++d) {
        ScriptedRandom random;
        random.strict = true;
        if (count > 1) random.ints = {d};
        const int index = bookMove(*position, random);
        QVERIFY2(index >= 0 && index < kCellCount, key.c_str());
        QVERIFY2((*position)[index] == Mark::Empty, key.c_str());
        // The draw picks the answer it names, one answer for each draw.
        QCOMPARE(index, entry.answers[d] - '1');
      }
    }
  }
};

QTEST_APPLESS_MAIN(BookTest)
#include "tst_book.moc"
