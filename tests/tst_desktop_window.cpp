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

class TstDesktopWindow : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QAccessible::setActive(true); }

  void controlsHaveAccessibleNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("new game") << "Button1" << "Neues Spiel";
    QTest::newRow("series") << "Button2" << "Computer gegen Computer";
    QTest::newRow("computer begins") << "CheckBox1" << "Computer beginnt";
    QTest::newRow("intelligence") << "Spin1" << "Intelligenz";
    QTest::newRow("score view") << "pb2" << "Ergebnisse";
    QTest::newRow("board view") << "pb1" << "Spielfeld";
  }
  void controlsHaveAccessibleNames() {
    QFETCH(QString, control);
    TWindowFixture f;
    const std::map<QString, QWidget*> controls{
        {"Button1", f.window.Button1}, {"Button2", f.window.Button2},
        {"CheckBox1", f.window.CheckBox1}, {"Spin1", f.window.Spin1},
        {"pb2", f.window.pb2}, {"pb1", f.window.pb1}};
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(controls.at(control));
    QVERIFY(a);
    QTEST(a->text(QAccessible::Name), "name");
  }

  void cellsTellWhatStandsInThem() {
    TWindowFixture f;
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(f.window.pb1);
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
    const QPoint centre = f.window.pb1->mapToGlobal(f.CellCentre(9));
    QCOMPARE(board->childAt(centre.x(), centre.y()), board->child(8));
    QAccessibleActionInterface* action = board->child(8)->actionInterface();
    QVERIFY(action);
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.state().Board[8], kCross);
    QCOMPARE(board->child(8)->text(QAccessible::Name), QStringLiteral("Feld 9: Kreuz"));
  }

  void scoreViewDescribesTheCounts() {
    TWindowFixture f;
    for (const int n : {3, 4, 9, 7, 8}) QVERIFY(f.PlayCross(n));
    QCOMPARE(f.state().CrossWins, 1);
    QCOMPARE(QAccessible::queryAccessibleInterface(f.window.pb2)->text(QAccessible::Description),
             QStringLiteral("Kreuz 1, unentschieden 0, Kreis 0"));
  }

  void qtTextsAreGerman() {
    QTranslator translator;
    QVERIFY(InstallGermanQtTexts(translator));
    TWindowFixture f;
    auto* edit = f.window.Spin1->findChild<QLineEdit*>();
    QVERIFY(edit);
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text().section(u'\t', 0, 0);
    QVERIFY2(texts.contains(QStringLiteral("&Rückgängig")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(u'|')));
    QCoreApplication::removeTranslator(&translator);
  }
};

QTEST_MAIN(TstDesktopWindow)
#include "tst_desktop_window.moc"
