// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: --help, --version, and Qt's own options for the window.
#pragma once

#include <optional>

namespace tictac {

struct CommandLine {
  // Set when the program has answered (help, version: 0) or refused the
  // command line (1) and must end with this status without a window.
  std::optional<int> exitStatus;
  // -platform or -display was given, so Qt gets its display from there even
  // where the environment names none.
  bool displayGiven = false;
};

// Reads argv before any application object exists, so that --help,
// --version and mistakes are answered without a display; prints what it
// has to say in German. Leaves argv as it is: Qt's own options (-platform,
// -style, -reverse ...) are accepted here and left for QApplication.
CommandLine readCommandLine(int argc, char* argv[]);

}  // namespace tictac
