// One board paint at the shipped size (752 x 714, antialiased): stroked
// straight onto an image, rendered whole by the window's renderer, and the
// one-cell repaint a move causes; and one score view paint.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include "window/painting.h"

namespace {

const QSize kShipped(752, 714);
const tictac::Board kBoard = "121212211";

void BM_StrokeWholeBoard(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  for (auto _ : state) {
    tictac::Canvas canvas = tictac::NewCanvas(QRect(QPoint(0, 0), kShipped), dpr, Qt::white);
    QPainter painter(&canvas.image);
    tictac::PaintBoard(painter, kShipped, kBoard);
    painter.end();
    benchmark::DoNotOptimize(canvas.image.constBits());
  }
}
BENCHMARK(BM_StrokeWholeBoard)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RenderWholeBoard(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  tictac::BoardRenderer renderer;
  for (auto _ : state) {
    const tictac::Canvas canvas =
        renderer.Render(kShipped, QRect(QPoint(0, 0), kShipped), dpr, kBoard);
    benchmark::DoNotOptimize(canvas.image.constBits());
  }
}
BENCHMARK(BM_RenderWholeBoard)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RenderOneCell(benchmark::State& state) {
  const qreal dpr = state.range(0) / 100.0;
  tictac::BoardRenderer renderer;
  const QRect cell = tictac::MarkBounds(kShipped, 5);
  for (auto _ : state) {
    const tictac::Canvas canvas = renderer.Render(kShipped, cell, dpr, kBoard);
    benchmark::DoNotOptimize(canvas.image.constBits());
  }
}
BENCHMARK(BM_RenderOneCell)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RenderScore(benchmark::State& state) {
  for (auto _ : state) {
    const QImage image = tictac::RenderScore({185, 169}, 1.0, {12, 345, 6789});
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RenderScore)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // fonts need one
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
