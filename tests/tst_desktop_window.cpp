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
  void initTestCase() { QAccessible::setActive(true); }

  void controlsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("new game") << "newGameButton" << "Neues Spiel";
    QTest::newRow("series") << "seriesButton" << "Computer gegen Computer";
    QTest::newRow("computer begins") << "computerBeginsBox" << "Computer beginnt";
    QTest::newRow("intelligence") << "intelligenceField" << "Intelligenz";
    QTest::newRow("score view") << "scoreView" << "Ergebnisse";
    QTest::newRow("board view") << "boardView" << "Spielfeld";
  }
  void controlsHaveAccessibleNames() {
    QFETCH(QString, control);
    WindowFixture f;
    const std::map<QString, QWidget*> controls{
        {"newGameButton", NewGameButton(f.window)}, {"seriesButton", SeriesButton(f.window)},
        {"computerBeginsBox", ComputerBeginsBox(f.window)}, {"intelligenceField", IntelligenceField(f.window)},
        {"scoreView", ScoreView(f.window)}, {"boardView", BoardView(f.window)}};
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(controls.at(control));
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
  }

  void cellsTellWhatStandsInThem() {
    WindowFixture f;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(BoardView(f.window));
    QVERIFY(board);
    QCOMPARE(board->childCount(), 9);
    QCOMPARE(board->child(4)->text(QAccessible::Name), QStringLiteral("Feld 5: leer"));
    QVERIFY(f.PlayCross(1));  // the circle answers on the centre
    QCOMPARE(board->child(0)->text(QAccessible::Name), QStringLiteral("Feld 1: Kreuz"));
    QCOMPARE(board->child(4)->text(QAccessible::Name), QStringLiteral("Feld 5: Kreis"));
    QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("Feld 9: leer"));
    QCOMPARE(board->indexOfChild(board->child(6)), 6);
    QCOMPARE(board->child(0)->parent(), board);

    // A cell lies where it is drawn, and pressing it plays it.
    const QPoint centre = BoardView(f.window)->mapToGlobal(f.CellCentre(9));
    QCOMPARE(board->childAt(centre.x(), centre.y()), board->child(8));
    QAccessibleActionInterface* action = board->child(8)->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.state().board[8], kCross);
    QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("Feld 9: Kreuz"));
  }

  void scoreViewDescribesTheCounts() {
    WindowFixture f;
    for (const int n : {3, 4, 9, 7, 8}) QVERIFY(f.PlayCross(n));
    QCOMPARE(f.state().crossWins, 1);
    QCOMPARE(QAccessible::queryAccessibleInterface(ScoreView(f.window))->text(QAccessible::Description),
             QStringLiteral("Kreuz 1, unentschieden 0, Kreis 0"));
  }

  void qtTextsAreGerman() {
    QTranslator translator;
    QVERIFY(InstallGermanQtTexts(translator));
    WindowFixture f;
    auto* edit = IntelligenceField(f.window)->findChild<QLineEdit*>();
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
