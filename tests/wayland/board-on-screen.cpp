// SPDX-License-Identifier: GPL-3.0-or-later
// What the board view should look like on a screen, for a test that only
// sees the screen from outside:
//
//   wayland_board cell W H N
//     prints "X Y", the centre of cell N in a board view of W x H
//   wayland_board match SHOT X Y W H [--save DIR] BOARD...
//     compares the rectangle X, Y, W x H of the screenshot SHOT (a PPM) with
//     the board view of that size as the window library renders it
//     offscreen, for each BOARD (nine characters). It prints one line per
//     board and exits 0 when exactly one of them matches, naming it in a
//     last line "match BOARD"; otherwise 1 (2 for a usage error). With
//     --save, a failed match leaves the screen's rectangle and the closest
//     rendering in DIR as PNG files.
#include <QDir>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../pixels.h"
#include "game/board.h"
#include "window/boardgeometry.h"
#include "window/painting.h"

namespace {

// A pixel counts as different where a colour channel is off by more than
// this: the compositor copies the window's buffer unscaled, so only edges
// that the two painters antialias differently may differ, and those by less.
constexpr int kChannelTolerance = 48;
// How many such pixels a matching board may show. A mark of the wrong kind
// or on the wrong cell differs on thousands of pixels.
constexpr int kStrayPixels = 40;

struct Difference {
  int pixels = 0;  // pixels off by more than kChannelTolerance
  int worst = 0;   // the largest channel difference anywhere
};

Difference compare(const QImage& screen, const QImage& expected) {
  Difference d;
  const QImage a = screen.convertToFormat(QImage::Format_RGB32);
  const QImage b = expected.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < a.height(); ++y) {
    const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const int off = std::max({qAbs(qRed(p[x]) - qRed(q[x])), qAbs(qGreen(p[x]) - qGreen(q[x])),
                                qAbs(qBlue(p[x]) - qBlue(q[x]))});
      d.worst = std::max(d.worst, off);
      if (off > kChannelTolerance) ++d.pixels;
    }
  }
  return d;
}

bool readInt(const char* text, int& value) {
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    return text[used] == '\0';
  } catch (const std::exception&) {
    return false;
  }
}

int usage() {
  std::fputs(
      "usage: wayland_board cell W H N\n"
      "       wayland_board match SHOT X Y W H [--save DIR] BOARD...\n",
      stderr);
  return 2;
}

int cell(int argc, char* argv[]) {
  int w = 0, h = 0, n = 0;
  if (argc != 5 || !readInt(argv[2], w) || !readInt(argv[3], h) || !readInt(argv[4], n) || n < 1 ||
      n > 9)
    return usage();
  const tictac::BoardGeometry g = tictac::computeGeometry(w, h);
  std::printf("%d %d\n", tictac::cellCentreX(g, n - 1), tictac::cellCentreY(g, n - 1));
  return 0;
}

int match(int argc, char* argv[]) {
  int x = 0, y = 0, w = 0, h = 0;
  if (argc < 8 || !readInt(argv[3], x) || !readInt(argv[4], y) || !readInt(argv[5], w) ||
      !readInt(argv[6], h) || w <= 0 || h <= 0)
    return usage();
  int next = 7;
  QString saveDir;
  if (std::string(argv[next]) == "--save") {
    if (argc < next + 3) return usage();
    saveDir = QString::fromLocal8Bit(argv[next + 1]);
    next += 2;
  }
  // Each board with its text, which names it in the report.
  std::vector<std::pair<std::string, tictac::Board>> boards;
  for (; next < argc; ++next) {
    const std::optional<tictac::Board> board = tictac::boardFromText(argv[next]);
    if (!board) return usage();
    boards.emplace_back(argv[next], *board);
  }

  QImage shot(QString::fromLocal8Bit(argv[2]), "PPM");
  if (shot.isNull()) {
    std::fprintf(stderr, "wayland_board: cannot read %s\n", argv[2]);
    return 1;
  }
  const QRect area(x, y, w, h);
  if (!shot.rect().contains(area)) {
    std::fprintf(stderr, "wayland_board: %dx%d+%d+%d lies outside the %dx%d screenshot\n", w, h, x,
                 y, shot.width(), shot.height());
    return 1;
  }
  const QImage screen = shot.copy(area);

  int matches = 0;
  const std::string* matched = nullptr;
  const std::string* closest = nullptr;
  QImage closestImage;
  int fewest = INT_MAX;
  for (const auto& [text, board] : boards) {
    const QImage expected = tictac::test::renderBoard(QSize(w, h), 1.0, board);
    const Difference d = compare(screen, expected);
    const bool fits = d.pixels <= kStrayPixels;
    std::printf("%s: %d pixels off by more than %d, worst %d%s\n", text.c_str(), d.pixels,
                kChannelTolerance, d.worst, fits ? " (match)" : "");
    if (fits) {
      ++matches;
      matched = &text;
    }
    if (d.pixels < fewest) {
      fewest = d.pixels;
      closest = &text;
      closestImage = expected;
    }
  }
  if (matches == 1) {
    std::printf("match %s\n", matched->c_str());
    return 0;
  }
  if (!saveDir.isEmpty() && closest != nullptr) {
    QDir().mkpath(saveDir);
    screen.save(QDir(saveDir).filePath("board-on-screen.png"));
    closestImage.save(QDir(saveDir).filePath(QString("board-%1.png").arg(closest->c_str())));
  }
  std::printf("%s\n", matches == 0 ? "no board matches" : "more than one board matches");
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return usage();
  const std::string mode = argv[1];
  if (mode == "cell") return cell(argc, argv);
  if (mode == "match") return match(argc, argv);
  return usage();
}
