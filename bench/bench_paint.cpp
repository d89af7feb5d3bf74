// SPDX-License-Identifier: GPL-3.0-or-later
// One board paint at the shipped size (752 x 714, antialiased), whole with
// the focus frame and the one-cell repaint a move causes; and one score
// view paint, whole and for one count.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include "window/painting.h"

namespace {

const QSize kShipped(752, 714);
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
  const QSize size(185, 169);
  QImage screen = screenImage(size, 1.0);
  for (auto _ : state) {
    QPainter painter(&screen);
    tictac::paintScore(painter, size, QRect(QPoint(0, 0), size), {12, 345, 6789});
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintScore)->Unit(benchmark::kMicrosecond);

void BM_PaintOneCount(benchmark::State& state) {
  const QSize size(185, 169);
  const QRect band = tictac::scoreCountRect(size, 1);
  QImage screen = screenImage(size, 1.0);
  for (auto _ : state) {
    QPainter painter(&screen);
    painter.setClipRect(band);
    tictac::paintScore(painter, size, band, {12, 345, 6789});
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
BENCHMARK(BM_PaintOneCount)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need one
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
