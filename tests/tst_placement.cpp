// SPDX-License-Identifier: GPL-3.0-or-later
// The window opens wholly inside the screen's free area, on a screen too
// small for its own size: as large as fits, centred. CTest runs it on a
// 640 x 450 screen at scale 1 and on a 1600 x 1200 one at scale 2 (800 x
// 600 logical pixels).
#include <QScreen>
#include <QTest>

#include "game/random.h"
#include "window/layout.h"
#include "window/mainwindow.h"

using namespace tictac;

class PlacementTest : public QObject {
  Q_OBJECT
 private slots:
  void opensWhollyOnTheScreen() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(area.width() < layout::kWindowSize.width() ||
                 area.height() < layout::kWindowSize.height(),
             "the test's screen must be too small for the window");
    MersenneRandom random(1);
    MainWindow window(random);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY2(area.contains(window.frameGeometry()),
             qPrintable(QStringLiteral("the window at %1,%2 %3x%4 leaves the area %5,%6 %7x%8")
                            .arg(window.frameGeometry().x())
                            .arg(window.frameGeometry().y())
                            .arg(window.frameGeometry().width())
                            .arg(window.frameGeometry().height())
                            .arg(area.x())
                            .arg(area.y())
                            .arg(area.width())
                            .arg(area.height())));
    // As large as fits with its frame, and centred.
    const QSize frame = window.frameGeometry().size() - window.size();
    QCOMPARE(window.size(), layout::kWindowSize.boundedTo(area.size() - frame));
    const QPoint centre = window.frameGeometry().center();
    QVERIFY(qAbs(centre.x() - area.center().x()) <= 1);
    QVERIFY(qAbs(centre.y() - area.center().y()) <= 1);
  }
};

QTEST_MAIN(PlacementTest)
#include "tst_placement.moc"
