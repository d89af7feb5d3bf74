// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: --help and --version, and nothing else of the game's.
#pragma once

#include <optional>

namespace tictac {

// Answers --help and --version (also -h, -v, -help, -version) from argv
// before there is an application object, so without a display: prints
// the German text and gives the status to end with; none otherwise.
std::optional<int> answerHelpOrVersion(int argc, char* argv[]);

// Reads the arguments QApplication has left, once it has taken out Qt's
// own options (-platform, -style, -reverse ...) and Qt's German texts are
// loaded: false after a complaint in German on standard error.
bool acceptArguments();

}  // namespace tictac
