// SPDX-License-Identifier: GPL-3.0-or-later
// The window as assistive technology and a German desktop see it.
#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include "window/startup.h"
#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

class DesktopWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // What the window's accessible interfaces say. The events a screen reader
  // hears need the platform's bridge, and the screen_reader test listens
  // to them through AT-SPI.
  void initTestCase() { QAccessible::setActive(true); }

  void windowReadsAsAFrame() {
    WindowFixture f;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tic-Tac-Toe"));
  }

  void accessibleTreeHoldsOnlyShownWidgets() {
    WindowFixture f;
    QList<QAccessibleInterface*> open{QAccessible::queryAccessibleInterface(&f.window)};
    int seen = 0;
    while (!open.isEmpty()) {
      QAccessibleInterface* node = open.takeLast();
      ++seen;
      if (auto* widget = qobject_cast<QWidget*>(node->object())) {
        QVERIFY2(!widget->isHidden(), qPrintable(widget->objectName()));
      }
      for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        QVERIFY(child);
        QCOMPARE(node->indexOfChild(child), i);
        open.append(child);
      }
    }
    // The walk reached the controls and the board's cells.
    QVERIFY2(seen > 9 + 10, qPrintable(QString::number(seen)));
  }

  void boardIsATable_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("place");
    // The cells run down the columns.
    QTest::newRow("top left") << 0 << 0 << 1 << "obere Zeile, linke Spalte";
    QTest::newRow("below it") << 1 << 0 << 2 << "mittlere Zeile, linke Spalte";
    QTest::newRow("bottom left") << 2 << 0 << 3 << "untere Zeile, linke Spalte";
    QTest::newRow("top middle") << 0 << 1 << 4 << "obere Zeile, mittlere Spalte";
    QTest::newRow("centre") << 1 << 1 << 5 << "mittlere Zeile, mittlere Spalte";
    QTest::newRow("top right") << 0 << 2 << 7 << "obere Zeile, rechte Spalte";
    QTest::newRow("middle right") << 1 << 2 << 8 << "mittlere Zeile, rechte Spalte";
    QTest::newRow("bottom right") << 2 << 2 << 9 << "untere Zeile, rechte Spalte";
  }
  void boardIsATable() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, cell);
    WindowFixture f;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(boardView(f.window));
    QCOMPARE(board->role(), QAccessible::Table);
    QAccessibleTableInterface* table = board->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 3);
    QAccessibleInterface* at = table->cellAt(row, column);
    QVERIFY(at);
    QCOMPARE(at, board->child(cell - 1));
    QCOMPARE(at->role(), QAccessible::Cell);
    QCOMPARE(at->text(QAccessible::Name), QStringLiteral("Feld %1, leer").arg(cell));
    QTEST(at->text(QAccessible::Description), "place");
    QAccessibleTableCellInterface* place = at->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), row);
    QCOMPARE(place->columnIndex(), column);
    QCOMPARE(place->table(), board);
    QVERIFY(table->cellAt(3, 0) == nullptr && table->cellAt(0, -1) == nullptr);
    // How the cells are counted is part of what the board says of itself.
    QVERIFY(board->text(QAccessible::Description).contains(QStringLiteral("spaltenweise")));
  }

  void keyboardCellIsTheFocus() {
    WindowFixture f;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(boardView(f.window));
    QCOMPARE(board->focusChild(), nullptr);
    QVERIFY(!board->child(0)->state().focused);
    QVERIFY(board->child(0)->state().focusable);
    QVERIFY(f.tabToBoard());
    QCOMPARE(board->focusChild(), board->child(0));
    QVERIFY(board->child(0)->state().focused);
    QTest::keyClick(boardView(f.window), Qt::Key_Right);
    QCOMPARE(board->focusChild(), board->child(3));
    QVERIFY(!board->child(0)->state().focused);
    QVERIFY(board->child(3)->state().focused);
  }

  void scoreReadsAsItsCounts() {
    // The heading names the view, which reads as the tally; each count's
    // label reads as its part of the tally, where its digits stand.
    WindowFixture f;
    QWidget* view = scoreView(f.window);
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(view);
    const auto labelled = QAccessible::queryAccessibleInterface(resultsHeading(f.window))
                              ->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first, score);
    QCOMPARE(score->text(QAccessible::Description),
             QStringLiteral("Kreuz 0, unentschieden 0, Kreis 0"));
    QVERIFY(f.playGame(kWinningCrosses));
    QCOMPARE(score->text(QAccessible::Description),
             QStringLiteral("Kreuz 1, unentschieden 0, Kreis 0"));
    const QStringList parts{"Kreuz 1", "unentschieden 0", "Kreis 0"};
    const QRect onScreen(view->mapToGlobal(QPoint(0, 0)), view->size());
    QCOMPARE(score->childCount(), 3);
    int above = onScreen.top() - 1;
    for (int row = 0; row < 3; ++row) {
      QAccessibleInterface* count = score->child(row);
      QCOMPARE(count->role(), QAccessible::StaticText);
      QCOMPARE(count->text(QAccessible::Name), parts[row]);
      QCOMPARE(qobject_cast<QLabel*>(count->object())->text(), parts[row].section(u' ', -1));
      QVERIFY2(onScreen.contains(count->rect()), qPrintable(parts[row]));
      QVERIFY(count->rect().top() > above);  // down the view, in the tally's order
      above = count->rect().bottom();
    }
  }

  void computerAndResultAreAnnounced_data() {
    QTest::addColumn<QString>("position");  // before the last move
    QTest::addColumn<bool>("circleToMove");
    QTest::addColumn<int>("cross");  // the cross's move, 0 for none
    QTest::addColumn<QString>("heard");
    QTest::newRow("cross completes the left column")
        << "110220000" << false << 3
        << "Kreuz 3. Gratulation! Stand Kreuz 1, unentschieden 0, Kreis 0";
    QTest::newRow("circle completes the middle column")
        << "110220001" << true << 0 << "Kreis 6. Schade! Stand Kreuz 0, unentschieden 0, Kreis 1";
    QTest::newRow("cross fills the board")
        << "121202212" << false << 5
        << "Kreuz 5. Unentschieden. Stand Kreuz 0, unentschieden 1, Kreis 0";
    // The cross and the circle's reply in one notice, which nothing cuts.
    QTest::newRow("circle answers from the book")
        << "000000000" << false << 3 << "Kreuz 3, Kreis 5";
  }
  void computerAndResultAreAnnounced() {
    QFETCH(QString, position);
    QFETCH(bool, circleToMove);
    QFETCH(int, cross);
    WindowFixture f;
    QObject* announcer = f.window.findChild<QWidget*>(QStringLiteral("announcer"));
    QVERIFY(announcer);
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(announcer);
    QCOMPARE(notice->role(), QAccessible::Notification);
    // On a status line, so that Orca reads the notice without its role.
    QCOMPARE(notice->parent()->role(), QAccessible::StatusBar);
    // The position as it stands, told, before the move that is heard.
    const Board start = board(qPrintable(position));
    f.window.setUpPosition(start, Phase::CrossToMove);
    const QString before = notice->text(QAccessible::Name);
    if (circleToMove) f.window.setUpPosition(start, Phase::CircleToMove);
    if (cross != 0) f.clickCell(cross);
    QTRY_VERIFY_WITH_TIMEOUT(notice->text(QAccessible::Name) != before, kHangMs);
    QVERIFY(waitForReplyIdle(f.window));  // a circle's reply, or none due
    // Moves told just before, and maybe not yet heard to their end, may be
    // said again first.
    QFETCH(QString, heard);
    QVERIFY2(notice->text(QAccessible::Name).endsWith(heard),
             qPrintable(notice->text(QAccessible::Name)));
  }

  void newGameAndKeyHelpAreAnnounced() {
    WindowFixture f;
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(
        f.window.findChild<QWidget*>(QStringLiteral("announcer")));
    // The board's key help once, when the board first gets the focus.
    QVERIFY(f.tabToBoard());
    const QString help = boardView(f.window)->accessibleDescription();
    QTRY_COMPARE_WITH_TIMEOUT(notice->text(QAccessible::Name), help, kHangMs);
    QVERIFY(f.playCross(3));
    QVERIFY(notice->text(QAccessible::Name).startsWith(QStringLiteral("Kreuz 3, ")));
    newGameButton(f.window)->click();
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Neues Spiel"));
    boardView(f.window)->clearFocus();
    QVERIFY(f.tabToBoard());
    // The board tells of its focus in a queued call, after which the help
    // would be told.
    QVERIFY(waitForPostedEvents());
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Neues Spiel"));
    // Space confirms the cross as a digit does.
    QTest::keyClick(boardView(f.window), Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(
        notice->text(QAccessible::Name).contains(QStringLiteral("Kreuz 1, Kreis")), kHangMs);
  }

  // A series plays faster than anyone listens: its start and its stop are
  // told, its moves are not, and its counts are the score view's text.
  void seriesStartAndStopAreAnnounced() {
    WindowFixture f;
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(
        f.window.findChild<QWidget*>(QStringLiteral("announcer")));
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Computer gegen Computer gestartet"));
    QVERIFY(QTest::qWaitFor([&] { return gamesCounted(f.state()) >= 2; }));
    QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("Computer gegen Computer gestartet"));
    QTest::mouseClick(seriesButton(f.window), Qt::LeftButton);
    QCOMPARE(notice->text(QAccessible::Name),
             QStringLiteral("Computer gegen Computer abgebrochen"));
    QVERIFY(QTest::qWaitFor([&] { return !f.window.game().isSeriesRunning(); }));
    QCOMPARE(notice->text(QAccessible::Name),
             QStringLiteral("Computer gegen Computer abgebrochen"));
    const Score& score = f.state().score;
    QTRY_COMPARE_WITH_TIMEOUT(QAccessible::queryAccessibleInterface(scoreView(f.window))
                                  ->text(QAccessible::Description),
                              QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
                                  .arg(score.crossWins)
                                  .arg(score.draws)
                                  .arg(score.circleWins),
                              kHangMs);
  }

  void spokenTextsHaveNoMarks() {
    WindowFixture f;
    // The clock reads as a time, not as its colons.
    QTRY_VERIFY_WITH_TIMEOUT(!clockLabel(f.window)->text().isEmpty(), kHangMs);
    const QString clock = QAccessible::queryAccessibleInterface(clockLabel(f.window))
                              ->text(QAccessible::Name);
    QVERIFY2(clock.contains(QStringLiteral("Sekunde")) && !clock.contains(u':'), qPrintable(clock));
    const QString help = QAccessible::queryAccessibleInterface(helpText(f.window))
                             ->text(QAccessible::Name);
    QVERIFY2(help.startsWith(QStringLiteral("Spieler blaues Kreuz und Computer roter Kreis")),
             qPrintable(help));
  }

  void controlsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("new game") << "newGameButton"
                              << "Neues Spiel";
    QTest::newRow("series") << "seriesButton"
                            << "Computer gegen Computer";
    QTest::newRow("computer begins") << "computerBeginsBox"
                                     << "Computer beginnt";
    QTest::newRow("intelligence") << "intelligenceField"
                                  << "Intelligenz";
    QTest::newRow("score view") << "scoreView"
                                << "Ergebnisse";
    QTest::newRow("board view") << "boardView"
                                << "Spielfeld";
  }
  void controlsHaveAccessibleNames() {
    QFETCH(QString, control);
    WindowFixture f;
    const std::map<QString, QWidget*> controls{{"newGameButton", newGameButton(f.window)},
                                               {"seriesButton", seriesButton(f.window)},
                                               {"computerBeginsBox", computerBeginsBox(f.window)},
                                               {"intelligenceField", intelligenceField(f.window)},
                                               {"scoreView", scoreView(f.window)},
                                               {"boardView", boardView(f.window)}};
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(controls.at(control));
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
  }

  void cellsTellWhatStandsInThem() {
    WindowFixture f;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(boardView(f.window));
    QVERIFY(board);
    QCOMPARE(board->childCount(), 9);
    QCOMPARE(board->child(4)->text(QAccessible::Name), QStringLiteral("Feld 5, leer"));
    QVERIFY(f.playCross(1));  // the circle answers on the centre
    QCOMPARE(board->child(0)->text(QAccessible::Name), QStringLiteral("Feld 1, Kreuz"));
    QCOMPARE(board->child(4)->text(QAccessible::Name), QStringLiteral("Feld 5, Kreis"));
    QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("Feld 9, leer"));
    QCOMPARE(board->indexOfChild(board->child(6)), 6);
    QCOMPARE(board->child(0)->parent(), board);

    // A cell lies where it is drawn, and pressing it plays it.
    const QPoint centre = boardView(f.window)->mapToGlobal(f.cellCentre(8));
    QCOMPARE(board->childAt(centre.x(), centre.y()), board->child(8));
    QAccessibleActionInterface* action = board->child(8)->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.state().board[8], Mark::Cross);
    QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("Feld 9, Kreuz"));
  }

  void qtTextsAreGerman() {
    QTranslator translator;
    QVERIFY(installGermanQtTexts(translator));
    WindowFixture f;
    auto* edit = intelligenceField(f.window)->findChild<QLineEdit*>();
    QVERIFY(edit);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text().section(u'\t', 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("&Rückgängig")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(u'|')));
    QCoreApplication::removeTranslator(&translator);
  }
};

QTEST_MAIN(DesktopWindowTest)
#include "tst_desktop_window.moc"
