// SPDX-License-Identifier: GPL-3.0-or-later
// What the board and score views draw, read back pixel by pixel at the
// device pixel ratios of ordinary and high-density screens.
#include <QGuiApplication>
#include <QTest>

#include "fakes.h"
#include "pixels.h"
#include "window/boardgeometry.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/scoreview.h"

using namespace tictac;
using namespace tictac::test;

namespace {
const QSize kShipped = layout::kBoardView.size();  // Left 51, Top 32, Cell 216, d 72
const QSize kScoreSize = layout::kScoreView.size();
const QColor kWhite(Qt::white);
const QColor kBlack(Qt::black);

void addRatios() {
  QTest::addColumn<qreal>("dpr");
  QTest::newRow("1x") << 1.0;
  QTest::newRow("1.5x") << 1.5;
  QTest::newRow("2x") << 2.0;
}
}  // namespace

class PaintingTest : public QObject {
  Q_OBJECT
 private slots:
  void boardImageIsInDevicePixels_data() { addRatios(); }
  void boardImageIsInDevicePixels() {
    QFETCH(qreal, dpr);
    const QImage image = renderBoard(kShipped, dpr, kEmptyBoard);
    QCOMPARE(image.size(), kShipped * dpr);
    QCOMPARE(image.devicePixelRatio(), dpr);
  }

  void gridWithFrame_data() { addRatios(); }
  void gridWithFrame() {
    QFETCH(qreal, dpr);
    const QImage image = renderBoard(kShipped, dpr, kEmptyBoard);
    // Frame and inner lines, 8 px wide, on x = 51, 267, 483, 699 and
    // y = 32, 248, 464, 680.
    for (const int x : {51, 267, 483, 699}) {
      QVERIFY2(isColour(pixelAt(image, x, 300), kBlack), qPrintable(QString::number(x)));
      QVERIFY(isColour(pixelAt(image, x + 3, 300), kBlack));
      QVERIFY(isColour(pixelAt(image, x + 6, 300), kWhite));
    }
    for (const int y : {32, 248, 464, 680})
      QVERIFY2(isColour(pixelAt(image, 300, y), kBlack), qPrintable(QString::number(y)));
    QVERIFY(isColour(pixelAt(image, 20, 20), kWhite));    // margin
    QVERIFY(isColour(pixelAt(image, 159, 140), kWhite));  // empty cell
  }

  void marksAtTheirCells_data() { addRatios(); }
  void marksAtTheirCells() {
    QFETCH(qreal, dpr);
    // A cross on cell 1 (top left), a circle on cell 5, a cross on cell 3
    // (bottom left): cells run down the columns.
    const QImage image = renderBoard(kShipped, dpr, board("101020000"));
    const BoardGeometry g = computeGeometry(kShipped.width(), kShipped.height());
    QCOMPARE(g.cell, 216);
    // Cross centre and the ends of its strokes.
    QVERIFY(isColour(pixelAt(image, 159, 140), kNavy));
    QVERIFY(isColour(pixelAt(image, 159 - 72, 140 - 72), kNavy));
    QVERIFY(isColour(pixelAt(image, 159 + 72, 140 - 72), kNavy));
    QVERIFY(isColour(pixelAt(image, 159, 572), kNavy));
    QVERIFY(isColour(pixelAt(image, 159, 356), kWhite));  // cell 2 is empty
    // Circle: red ring of radius 72, white inside.
    QVERIFY(isColour(pixelAt(image, 375 - 72, 356), kRed));
    QVERIFY(isColour(pixelAt(image, 375 + 71, 356), kRed));
    QVERIFY(isColour(pixelAt(image, 375, 356 - 72), kRed));
    QVERIFY(isColour(pixelAt(image, 375, 356), kWhite));
    // Wide strokes end in round caps: just past a stroke's end, off its
    // axis, a square cap would still paint.
    QVERIFY(isColour(pixelAt(image, 159 - 72, 140 - 72 - 12), kWhite));
    QVERIFY(isColour(pixelAt(image, 159 - 72, 140 - 72 - 6), kNavy));
  }

  void glyphsSpanTwiceTheirSizeAndOnePixel_data() { addRatios(); }
  void glyphsSpanTwiceTheirSizeAndOnePixel() {
    // A glyph of half-size d centred on its pixel spans 2d + 1 pixels, its
    // pen's width on top: the same reach to either side of that pixel.
    QFETCH(qreal, dpr);
    const auto extent = [](const QImage& image, int y, int from, int to, const QColor& ground) {
      std::pair<int, int> span{-1, -1};
      for (int x = from; x < to; ++x) {
        if (isColour(pixelAt(image, x, y), ground, 8)) continue;
        if (span.first < 0) span.first = x;
        span.second = x;
      }
      return span;
    };
    // The circle on cell 5: centre (375, 356), d = 72, pen 20.
    const QImage circle = renderBoard(kShipped, dpr, board("000020000"));
    QCOMPARE(extent(circle, 356, 275, 475, kWhite), std::make_pair(375 - 72 - 10, 375 + 72 + 10));
    // The tally's circle: centre (30, 130), d = 16, pen 6.
    const QImage score = renderScore(kScoreSize, dpr, {0, 0, 0});
    QCOMPARE(extent(score, 130, 0, 70, kLightGrey), std::make_pair(30 - 16 - 3, 30 + 16 + 3));
    // The tally's equals sign, in the glyphs' convention: drawn between
    // pixel centres 2d apart like the cross above it, so as wide as the
    // cross's strokes at their ends (39 pixels at 1x), and its strokes
    // centred on the pixels of rows 75 and 85.
    const std::pair<int, int> crossEnds = extent(score, 30 - 16, 0, 70, kLightGrey);
    if (dpr == 1.0) QCOMPARE(crossEnds, std::make_pair(30 - 16 - 3, 30 + 16 + 3));
    QCOMPARE(extent(score, 75, 0, 70, kLightGrey), crossEnds);
    QCOMPARE(extent(score, 85, 0, 70, kLightGrey), crossEnds);
    int top = -1, bottom = -1;
    for (int y = qFloor(60 * dpr); y < qFloor(80 * dpr); ++y) {
      if (isColour(score.pixelColor(qFloor(30.5 * dpr), y), kLightGrey, 8)) continue;
      if (top < 0) top = y;
      bottom = y;
    }
    const qreal centre = (75 + 0.5) * dpr;
    QVERIFY2(qAbs((centre - top) - (bottom + 1 - centre)) < 1,
             qPrintable(QStringLiteral("%1 .. %2 around %3").arg(top).arg(bottom).arg(centre)));
    // The cross on cell 1, along the row of its strokes' upper ends: as far
    // left of its centre pixel's middle as right of it, in device pixels.
    const QImage cross = renderBoard(kShipped, dpr, board("100000000"));
    const int row = qFloor((140 - 72 + 0.5) * dpr);
    int first = -1, last = -1;
    for (int x = qFloor(60 * dpr); x < qFloor(260 * dpr); ++x) {
      if (isColour(cross.pixelColor(x, row), kWhite, 8)) continue;
      if (first < 0) first = x;
      last = x;
    }
    const qreal middle = (159 + 0.5) * dpr;
    QVERIFY2(qAbs((middle - first) - (last + 1 - middle)) < 1,
             qPrintable(QStringLiteral("%1 .. %2 around %3").arg(first).arg(last).arg(middle)));
  }

  void partPaintedAloneIsThatPartOfTheWhole_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRect>("part");
    const QRect cell5 = markBounds(kShipped, 4);
    for (const qreal dpr : {1.0, 1.25, 2.0}) {
      const QByteArray at = QByteArray::number(dpr) + "x";
      QTest::newRow("a mark's cell at " + at) << dpr << cell5;
      QTest::newRow("across a grid line at " + at) << dpr << QRect(250, 100, 40, 30);
      QTest::newRow("a pixel wide, along a grid line at " + at)
          << dpr << QRect(267, 0, 1, kShipped.height());
      QTest::newRow("the frame's corner at " + at) << dpr << QRect(40, 20, 20, 20);
      QTest::newRow("the margin, clear of the grid at " + at) << dpr << QRect(0, 0, 40, 20);
    }
  }
  void partPaintedAloneIsThatPartOfTheWhole() {
    // A repaint of one area on top of anything else must leave there exactly
    // what a paint of the whole view leaves.
    QFETCH(qreal, dpr);
    QFETCH(QRect, part);
    const Board full = board("121212211");
    const QImage whole = renderBoard(kShipped, dpr, full);
    QImage piece = newImage(kShipped, dpr, Qt::magenta);
    {
      QPainter painter(&piece);
      painter.setClipRect(part);
      paintBoard(painter, kShipped, full, -1, part);
    }
    // The device pixels lying wholly inside the part.
    const QRect inside(QPoint(qCeil(part.left() * dpr), qCeil(part.top() * dpr)),
                       QPoint(qFloor((part.right() + 1) * dpr) - 1,
                              qFloor((part.bottom() + 1) * dpr) - 1));
    QVERIFY(!inside.isEmpty());
    QCOMPARE(piece.copy(inside).convertToFormat(QImage::Format_RGB32),
             whole.copy(inside).convertToFormat(QImage::Format_RGB32));
    // Far outside it (none of the parts reaches the corner), nothing was
    // touched: the paint keeps to the painter's clip.
    QCOMPARE(piece.pixelColor(piece.width() - 1, piece.height() - 1), QColor(Qt::magenta));
  }

  void originMidPixelIsSnappedToAWholePixel_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<qreal>("shift");  // in device pixels
    QTest::addColumn<int>("landsOn");  // the whole device pixel it moves to
    QTest::newRow("a quarter pixel at 1.25x") << 1.25 << 3.25 << 3;
    QTest::newRow("three quarters at 1.25x") << 1.25 << 3.75 << 4;
    QTest::newRow("a half pixel at 1.5x") << 1.5 << 1.4 << 1;
    QTest::newRow("a whole pixel at 1x") << 1.0 << 2.0 << 2;
  }
  void originMidPixelIsSnappedToAWholePixel() {
    // A board view on a fractional screen can start mid-pixel; its paint
    // then lands on whole pixels, as the same board in an image of its own.
    QFETCH(qreal, dpr);
    QFETCH(qreal, shift);
    QFETCH(int, landsOn);
    const Board position = board("120000021");
    const QImage own = renderBoard(kShipped, dpr, position);
    QImage shifted = newImage(kShipped, dpr, Qt::magenta);
    {
      QPainter painter(&shifted);
      painter.translate(shift / dpr, shift / dpr);
      paintBoard(painter, kShipped, position);
    }
    const QRect common(landsOn, landsOn, own.width() - landsOn, own.height() - landsOn);
    QCOMPARE(shifted.copy(common).convertToFormat(QImage::Format_RGB32),
             own.copy(0, 0, common.width(), common.height()).convertToFormat(QImage::Format_RGB32));
  }

  void scoreGlyphsAndCounts_data() { addRatios(); }
  void scoreGlyphsAndCounts() {
    QFETCH(qreal, dpr);
    const QImage zero = renderScore(kScoreSize, dpr, {0, 0, 0});
    QCOMPARE(zero.size(), kScoreSize * dpr);
    QVERIFY(isColour(pixelAt(zero, 30, 30), kNavy));  // cross centre
    QVERIFY(isColour(pixelAt(zero, 14, 14), kNavy));
    QVERIFY(isColour(pixelAt(zero, 30, 75), kBlack));  // equals sign
    QVERIFY(isColour(pixelAt(zero, 30, 85), kBlack));
    QVERIFY(isColour(pixelAt(zero, 30, 80), kLightGrey));
    QVERIFY(isColour(pixelAt(zero, 14, 130), kRed));        // circle ring
    QVERIFY(isColour(pixelAt(zero, 30, 130), kLightGrey));  // its grey inside
    QVERIFY(isColour(pixelAt(zero, 0, 0), kLightGrey));
    QVERIFY(isColour(pixelAt(zero, kScoreSize.width() - 1, kScoreSize.height() - 1), kLightGrey));

    // Each count is drawn in its own row, right of its glyph, in black on
    // the view's grey.
    const auto rowDiffers = [&](const QImage& other, int top) {
      for (int y = top; y < top + 45; ++y)
        for (int x = 80; x < kScoreSize.width(); ++x)
          if (pixelAt(zero, x, y) != pixelAt(other, x, y)) return true;
      return false;
    };
    const QImage crosses = renderScore(kScoreSize, dpr, {7, 0, 0});
    const QImage draws = renderScore(kScoreSize, dpr, {0, 7, 0});
    const QImage circles = renderScore(kScoreSize, dpr, {0, 0, 7});
    QVERIFY(rowDiffers(crosses, 10));
    QVERIFY(!rowDiffers(crosses, 60) && !rowDiffers(crosses, 110));
    QVERIFY(rowDiffers(draws, 60));
    QVERIFY(!rowDiffers(draws, 10) && !rowDiffers(draws, 110));
    QVERIFY(rowDiffers(circles, 110));
    QVERIFY(!rowDiffers(circles, 10) && !rowDiffers(circles, 60));
    int dark = 0, other = 0;
    for (int y = 10; y < 55; ++y)
      for (int x = 80; x < kScoreSize.width(); ++x) {
        const QColor c = pixelAt(crosses, x, y);
        dark += isColour(c, kBlack, 60);
        other += qAbs(c.red() - c.green()) + qAbs(c.green() - c.blue()) > 8;
      }
    QVERIFY(dark > 20);
    QCOMPARE(other, 0);  // greys between black and the ground, no colour
  }

  void countsStandWhereTheirTextIsDrawn_data() { addRatios(); }
  void countsStandWhereTheirTextIsDrawn() {
    // Each count's label shows the number as Qt draws it in the game's
    // font at 24 points, black on the grey, with its top left corner at
    // (80, 10), (80, 60) or (80, 110) of the view: the same pixels.
    QFETCH(qreal, dpr);
    const Score score{7, 1234, 56};
    QImage drawn = newImage(kScoreSize, dpr, kLightGrey);
    {
      QPainter painter(&drawn);
      paintScore(painter, kScoreSize);
      QFont font = gameFont();
      font.setPointSize(24);
      painter.setFont(font);
      painter.setPen(Qt::black);
      const int counts[] = {score.crossWins, score.draws, score.circleWins};
      for (int row = 0; row < 3; ++row)
        painter.drawText(QRect(80, 10 + 50 * row, 1000, 100), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(counts[row]));
    }
    QCOMPARE(renderScore(kScoreSize, dpr, score), drawn);
  }

  void longCountIsClippedAtTheViewsEdge() {
    // The view lies in a wider panel: a count too long for the view shows
    // its digits in its row and leaves everything past the view's right
    // edge as the panel painted it.
    const QColor outside(Qt::magenta);
    QWidget panel;
    panel.resize(400, kScoreSize.height());
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, outside);
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
    auto* view = new ScoreView(&panel);
    view->setGeometry(QRect(QPoint(0, 0), kScoreSize));
    view->setScore({123456789, 5, 42});
    QImage image = newImage(panel.size(), 1.0, Qt::white);
    panel.render(&image);
    int dark = 0, touched = 0;
    for (int y = 0; y < kScoreSize.height(); ++y) {
      for (int x = 80; x < kScoreSize.width(); ++x)
        dark += y >= 10 && y < 50 && isColour(image.pixelColor(x, y), kBlack, 60);
      for (int x = kScoreSize.width(); x < image.width(); ++x)
        touched += image.pixelColor(x, y) != outside;
    }
    QVERIFY(dark > 100);
    QCOMPARE(touched, 0);
  }
};

QTEST_MAIN(PaintingTest)
#include "tst_painting.moc"
