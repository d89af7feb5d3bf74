// Reading back what was drawn, in logical coordinates at any pixel ratio.
#pragma once

#include <QImage>
#include <QtMath>

namespace tictac::test {

// The colour of the device pixel under logical point (x, y).
inline QColor PixelAt(const QImage& image, int x, int y) {
  const qreal dpr = image.devicePixelRatio();
  return image.pixelColor(qFloor((x + 0.5) * dpr), qFloor((y + 0.5) * dpr));
}

// Close enough to `want` to be that colour, allowing for antialiasing.
inline bool IsColour(const QColor& got, const QColor& want, int tolerance = 40) {
  return qAbs(got.red() - want.red()) <= tolerance &&
         qAbs(got.green() - want.green()) <= tolerance &&
         qAbs(got.blue() - want.blue()) <= tolerance;
}

}  // namespace tictac::test
