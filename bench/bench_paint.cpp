// SPDX-License-Identifier: GPL-3.0-or-later
// One board paint at the shipped size (752 x 714, antialiased), whole with
// the focus frame and the one-cell repaint a move causes; and one paint of
// the whole score view with its labels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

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

// The whole board, as a series' frame or an expose paints it.
void BM_PaintWholeBoard(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  for (auto _ : state) {
    QPainter painter(&screen);
    tictac::paintBoard(painter, kShipped, kBoard, 4);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintWholeBoard)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The one-cell repaint a move causes: the painter clipped to the cell.
void BM_PaintOneCell(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  QImage screen = screenImage(kShipped, dpr);
  const QRect cell = tictac::markBounds(kShipped, 4);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setClipRect(cell);
    tictac::paintBoard(painter, kShipped, kBoard, -1, cell);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.SetBytesProcessed(state.iterations() * cell.width() * cell.height() * dpr * dpr * 4);
}
BENCHMARK(BM_PaintOneCell)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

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
