// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back what was drawn, in logical coordinates at any pixel ratio.
#pragma once

#include <QImage>
#include <QtMath>
#include <algorithm>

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

}  // namespace tictac::test
