// SPDX-License-Identifier: GPL-3.0-or-later
// The window's pixel layout: its client size at start, the side panel's
// width, and each panel control's place in the panel's coordinates (the
// panel sits at the window's left edge, so they are the window's too).
// A QRect fixes a control's place and its size, or for the labels that grow
// with their text its least size; a QPoint only its place. The Python
// drivers read these lines as well (tests/desktop/window_layout.py): keep
// each constant on one line of whole numbers.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tictac::layout {

inline constexpr QSize kWindowSize{953, 714};
// The panel docks on the left at this width; the board view fills the rest.
inline constexpr int kSidePanelWidth{201};
inline constexpr QRect kBoardView{kSidePanelWidth, 0, kWindowSize.width() - kSidePanelWidth,
                                  kWindowSize.height()};

inline constexpr QRect kNewGameButton{24, 24, 145, 25};
inline constexpr QRect kComputerBeginsBox{24, 60, 145, 17};
inline constexpr QRect kIntelligenceLabel{24, 92, 151, 14};
// Over the label's end, on purpose.
inline constexpr QRect kIntelligenceField{96, 88, 57, 23};
inline constexpr QPoint kClockLabel{64, 116};
inline constexpr QRect kResultsHeading{16, 140, 80, 16};
inline constexpr QPoint kResultLabel{24, 164};
inline constexpr QRect kScoreView{8, 192, 185, 169};
inline constexpr QRect kHelpText{12, 376, 184, 154};
inline constexpr QRect kSeriesButton{8, 544, 182, 25};

}  // namespace tictac::layout
