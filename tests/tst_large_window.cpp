// SPDX-License-Identifier: GPL-3.0-or-later
// A board view thousands of pixels a side costs what the window system's
// backing store of that size costs, and no image of the view's size more.
#include <sys/resource.h>
#include <QTest>

#include "window_fixture.h"

using namespace tictac;
using namespace tictac::test;

namespace {

// The largest resident set this process has had, in bytes.
qint64 peakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

}  // namespace

class LargeWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void largeBoardCostsNoMoreThanItsBackingStore() {
    WindowFixture f;
    // Marks of both kinds, too large at this size to be kept as sprites.
    QVERIFY(f.playCross(5));
    QVERIFY(f.playCross(1));
    const qint64 before = peakResident();
    const QSize size(3000, 3000);
    f.window.resize(size);
    QTRY_COMPARE_WITH_TIMEOUT(f.window.size(), size, kHangMs);
    f.window.repaint();  // the whole window, now
    const qint64 growth = peakResident() - before;
    const qreal dpr = f.window.devicePixelRatioF();
    const qint64 backingStore = qint64(size.width() * dpr) * qint64(size.height() * dpr) * 4;
    // The backing store, and room for what any window's paint allocates.
    QVERIFY2(growth <= backingStore * 3 / 2 + (8 << 20),
             qPrintable(QStringLiteral("peak grew by %1 MiB for a %2 MiB backing store")
                            .arg(growth >> 20)
                            .arg(backingStore >> 20)));
    // And the window still plays.
    QVERIFY(f.playCross(9));
  }

  void noSizeAskedForOutgrowsTheLargest() {
    // X11 lets a window grow to 32767 pixels a side: 4 GiB of backing store,
    // and minutes for a repaint. The window stays within 8192 device pixels
    // a side, whatever is asked of it.
    WindowFixture f;
    f.window.resize(99999, 99999);
    const qreal dpr = f.window.devicePixelRatioF();
    // Once the resize has come through, the window is as large as allowed
    // and no larger.
    QTRY_VERIFY_WITH_TIMEOUT(f.window.width() * dpr > kMaxDeviceSide - dpr, kHangMs);
    QVERIFY(f.window.width() * dpr <= kMaxDeviceSide);
    QVERIFY(f.window.height() * dpr <= kMaxDeviceSide);
    f.window.repaint();
    QVERIFY(f.playCross(5));
  }
};

QTEST_MAIN(LargeWindowTest)
#include "tst_large_window.moc"
