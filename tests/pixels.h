// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the views into images as they paint, and reading back what was
// drawn, in logical coordinates at any pixel ratio.
#pragma once

#include <QImage>
#include <QtMath>
#include <algorithm>

#include "window/painting.h"
#include "window/scoreview.h"

namespace tictac::test {

// The colour of the device pixel under logical point (x, y).
inline QColor pixelAt(const QImage& image, int x, int y) {
  const qreal dpr = image.devicePixelRatio();
  return image.pixelColor(qFloor((x + 0.5) * dpr), qFloor((y + 0.5) * dpr));
}

// Close enough to `want` to be that colour, allowing for antialiasing.
inline bool isColour(const QColor& got, const QColor& want, int tolerance = 40) {
  return qAbs(got.red() - want.red()) <= tolerance &&
         qAbs(got.green() - want.green()) <= tolerance &&
         qAbs(got.blue() - want.blue()) <= tolerance;
}

// The largest difference of a colour channel between two images of the same
// size, read as opaque colours; 256 when the sizes differ.
inline int worstChannel(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col)
      worst = std::max({worst, qAbs(qRed(p[col]) - qRed(q[col])),
                        qAbs(qGreen(p[col]) - qGreen(q[col])),
                        qAbs(qBlue(p[col]) - qBlue(q[col]))});
  }
  return worst;
}

// An image of `size` logical pixels at `dpr` device pixels each, filled
// with `fill`.
inline QImage newImage(QSize size, qreal dpr, const QColor& fill) {
  QImage image(QSize(qCeil(size.width() * dpr), qCeil(size.height() * dpr)),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(fill);
  return image;
}

// The device pixels that logical `area` touches at `dpr`, in device
// coordinates.
inline QRect devicePixels(const QRect& area, qreal dpr) {
  const int x0 = qFloor(area.left() * dpr);
  const int y0 = qFloor(area.top() * dpr);
  const int x1 = qCeil((area.right() + 1) * dpr);
  const int y1 = qCeil((area.bottom() + 1) * dpr);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The whole board view as it paints, in a new image.
inline QImage renderBoard(QSize size, qreal dpr, const Board& board) {
  QImage image = newImage(size, dpr, Qt::white);
  QPainter painter(&image);
  paintBoard(painter, size, board);
  return image;
}

// The score view of `size` showing `score`, as the window shows it, in a
// new image.
inline QImage renderScore(QSize size, qreal dpr, const Score& score) {
  ScoreView view;
  view.resize(size);
  view.setScore(score);
  QImage image = newImage(size, dpr, kLightGrey);
  view.render(&image);
  return image;
}

}  // namespace tictac::test
