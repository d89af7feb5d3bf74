// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon compiled into the program: found under its resource
// path, drawable (the SVG plugins are there), and showing the cross in the
// top-left cell and the circle in the centre at every size a desktop asks for,
// as the window's icon too, which stays at its own few sizes at any scale.
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "window/startup.h"

namespace {

const QString kIconPath = QStringLiteral(":/icons/de.tictactoe.tictactoe.svg");
// The largest of the window icon's drawings.
constexpr QSize kLargestWindowIcon(128, 128);

// The drawing's own coordinates: a 48 x 48 view box, three units per pixel
// at 16 px. Each point sits on a pixel centre at 16 px, so the smallest size
// samples a pixel the shape covers whole rather than an anti-aliased edge.
struct Sample {
  const char* what;
  double x, y;
  const char* kind;
};
constexpr Sample kSamples[] = {
    {"cross, centre of the top-left cell", 10.5, 10.5, "navy"},
    {"cross, lower-left arm", 7.5, 10.5, "navy"},
    {"circle, right side of the ring", 28.5, 25.5, "red"},
    {"circle, left side of the ring", 19.5, 22.5, "red"},
    {"empty top-right cell", 40.5, 7.5, "light"},
    {"first vertical grid line", 16.5, 40.5, "grey"},
};

QString colourKind(const QColor& c) {
  if (c.alpha() < 32) return QStringLiteral("clear");
  if (c.alpha() < 250) return QStringLiteral("translucent");
  const int r = c.red(), g = c.green(), b = c.blue();
  if (b > r + 60 && b > g + 60) return QStringLiteral("navy");
  if (r > g + 100 && r > b + 100) return QStringLiteral("red");
  if (r > 220 && g > 220 && b > 220) return QStringLiteral("light");
  if (qAbs(r - g) < 24 && qAbs(g - b) < 24 && r < 180) return QStringLiteral("grey");
  return QStringLiteral("other %1,%2,%3").arg(r).arg(g).arg(b);
}

QColor pixelAt(const QImage& image, double x, double y) {
  return image.pixelColor(int(x * image.width() / 48), int(y * image.height() / 48));
}

}  // namespace

class IconTest : public QObject {
  Q_OBJECT
 private slots:
  void drawsCrossAndCircle_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("16 px, menus and title bars") << 16 << 1.0;
    QTest::newRow("24 px, panels") << 24 << 1.0;
    QTest::newRow("32 px, task switchers") << 32 << 1.0;
    QTest::newRow("48 px, launchers") << 48 << 1.0;
    QTest::newRow("128 px, software centres") << 128 << 1.0;
    QTest::newRow("256 px, large icon views") << 256 << 1.0;
    QTest::newRow("16 px on a 1.5x screen") << 16 << 1.5;
    QTest::newRow("32 px on a 2x screen") << 32 << 2.0;
  }
  void drawsCrossAndCircle() {
    QFETCH(int, size);
    QFETCH(qreal, dpr);
    const QIcon icon(kIconPath);
    QVERIFY2(!icon.isNull(), qPrintable(kIconPath));
    // Drawn from the vector at the screen's density, not scaled up.
    const QImage image = icon.pixmap(QSize(size, size), dpr).toImage();
    QVERIFY2(!image.isNull(), "no SVG plugin could draw the icon");
    QCOMPARE(image.size(), QSize(size, size) * dpr);
    QCOMPARE(image.devicePixelRatio(), dpr);
    for (const Sample& sample : kSamples) {
      const QString where = QString::fromLatin1(sample.what) + QStringLiteral(": ");
      QCOMPARE(where + colourKind(pixelAt(image, sample.x, sample.y)),
               where + QString::fromLatin1(sample.kind));
    }
    // From 24 px on, the ring has a hole and the tile has rounded corners;
    // at 16 px both are smaller than a pixel.
    if (size * dpr >= 24) {
      QCOMPARE(colourKind(pixelAt(image, 24, 24)), QStringLiteral("light"));
      QCOMPARE(colourKind(pixelAt(image, 0.2, 0.2)), QStringLiteral("clear"));
      QCOMPARE(colourKind(pixelAt(image, 47.8, 47.8)), QStringLiteral("clear"));
      QCOMPARE(colourKind(pixelAt(image, 24, 0.2)), QStringLiteral("light"));
    }
    // The window's icon shows the same at the screen's density, up to its
    // largest drawing.
    const QImage window = tictac::windowIcon().pixmap(QSize(size, size), dpr).toImage();
    QCOMPARE(window.size(), (QSize(size, size) * dpr).boundedTo(kLargestWindowIcon));
    for (const Sample& sample : kSamples) {
      const QString where = QStringLiteral("window icon, ") + QString::fromLatin1(sample.what);
      QCOMPARE(where + colourKind(pixelAt(window, sample.x, sample.y)),
               where + QString::fromLatin1(sample.kind));
    }
  }

  // X11 asks for the window icon at the application's scale, which a huge
  // font DPI (QT_FONT_DPI=100000) makes about 1,000: the icon is then its
  // largest drawing, not one of a thousand times its size.
  void windowIconIsBoundedAtAnyScale_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("scale 1") << 1.0;
    QTest::newRow("scale 3") << 3.0;
    QTest::newRow("scale 1000") << 1000.0;
  }
  void windowIconIsBoundedAtAnyScale() {
    QFETCH(qreal, dpr);
    const QIcon icon = tictac::windowIcon();
    QVERIFY(!icon.availableSizes().isEmpty());
    for (const QSize& size : icon.availableSizes()) {
      const QPixmap pixmap = icon.pixmap(size, dpr);
      QVERIFY2(!pixmap.isNull(), "no SVG plugin could draw the icon");
      QVERIFY2(pixmap.width() <= kLargestWindowIcon.width() &&
                   pixmap.height() <= kLargestWindowIcon.height(),
               qPrintable(QStringLiteral("%1 px drawn at %2 x %3 device pixels")
                              .arg(size.width())
                              .arg(pixmap.width())
                              .arg(pixmap.height())));
    }
  }
};

QTEST_MAIN(IconTest)
#include "tst_icon.moc"
