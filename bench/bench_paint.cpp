// SPDX-License-Identifier: GPL-3.0-or-later
// One board paint at the shipped size (752 x 714, antialiased): stroked
// straight onto an image, painted whole by the window's renderer, and the
// one-cell repaint a move causes, by the renderer and stroked in place; one
// mark stroked in place against one copied from its sprite, at growing cell
// sizes; and one paint of the whole score view.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "window/boardgeometry.h"
#include "window/layout.h"
#include "window/painting.h"
#include "window/scoreview.h"

namespace {

const QSize kShipped = tictac::layout::kBoardView.size();
const tictac::Board kBoard = *tictac::boardFromText("121212211");

// The device the window paints onto: the backing store's opaque image.
QImage screenImage(QSize size, qreal dpr) {
  QImage image(size * dpr, QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::gray);
  return image;
}

void BM_StrokeWholeBoard(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.fillRect(QRect(QPoint(0, 0), kShipped), Qt::white);
    tictac::paintBoard(painter, kShipped, kBoard);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_StrokeWholeBoard)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PaintWholeBoard(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  tictac::BoardRenderer renderer;
  for (auto _ : state) {
    QPainter painter(&screen);
    renderer.paint(painter, kShipped, QRect(QPoint(0, 0), kShipped), kBoard);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintWholeBoard)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PaintOneCell(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  tictac::BoardRenderer renderer;
  const QRect cell = tictac::markBounds(kShipped, 4);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setClipRect(cell);
    renderer.paint(painter, kShipped, cell, kBoard);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetBytesProcessed(state.iterations() * cell.width() * cell.height() * dpr * dpr * 4);
}
BENCHMARK(BM_PaintOneCell)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same repaint the plain way, without the renderer's sprites: the cell
// filled white and its circle stroked in place, as paintBoard strokes it.
void BM_StrokeOneCell(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  const QRect cell = tictac::markBounds(kShipped, 4);
  const tictac::BoardGeometry g = tictac::computeGeometry(kShipped.width(), kShipped.height());
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setClipRect(cell);
    painter.fillRect(cell, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(tictac::markPen(Qt::black, tictac::kMarkPen));
    tictac::drawCircle(painter, tictac::cellCentreX(g, 4), tictac::cellCentreY(g, 4),
                       tictac::markSize(g));
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetBytesProcessed(state.iterations() * cell.width() * cell.height() * dpr * dpr * 4);
}
BENCHMARK(BM_StrokeOneCell)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// One circle on the centre cell of a square view whose cells are state.range(0)
// device pixels wide, on a white ground: stroked in place (range(1) 0) or
// copied from its kept sprite (1). Where the two cross over sets the largest
// sprite worth keeping.
void BM_CircleStrokedOrCopied(benchmark::State& state) {
  const int cell = static_cast<int>(state.range(0));
  const QSize size(3 * cell + 64, 3 * cell + 64);
  const QRect bounds = tictac::markBounds(size, 4);
  const tictac::BoardGeometry g = tictac::computeGeometry(size.width(), size.height());
  QImage screen = screenImage(size, 1.0);
  QImage sprite(bounds.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(tictac::markPen(Qt::black, 20));
    tictac::drawCircle(painter, tictac::cellCentreX(g, 4) - bounds.left(),
                       tictac::cellCentreY(g, 4) - bounds.top(), tictac::markSize(g));
  }
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setClipRect(bounds);
    if (state.range(1) == 0) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setBrush(Qt::white);
      painter.setPen(tictac::markPen(Qt::black, 20));
      tictac::drawCircle(painter, tictac::cellCentreX(g, 4), tictac::cellCentreY(g, 4),
                         tictac::markSize(g));
    } else {
      painter.drawImage(bounds.topLeft(), sprite);
    }
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_CircleStrokedOrCopied)
    ->ArgsProduct({{216, 432, 640, 960, 1600}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_PaintScore(benchmark::State& state) {
  // The whole view as the window paints it: ground, glyphs and the counts'
  // labels.
  tictac::ScoreView view;
  view.resize(tictac::layout::kScoreView.size());
  view.setScore({12, 345, 6789});
  QImage screen = screenImage(view.size(), 1.0);
  for (auto _ : state) {
    view.render(&screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintScore)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // fonts and the score view need one
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
