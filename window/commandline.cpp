// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

#include "window/version.h"

namespace tictac {

std::optional<int> answerHelpOrVersion(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") break;
    if (argument == "-h" || argument == "-help" || argument == "--help") {
      std::printf(
          "Aufruf: %s [Optionen]\n"
          "Tic-Tac-Toe gegen den Computer: Sie setzen die Kreuze, der Computer die Kreise.\n"
          "Außerdem nimmt das Programm die Optionen von Qt an, etwa -platform NAME,\n"
          "-style NAME und -reverse; mehr dazu in „man tictactoe“.\n\n"
          "Optionen:\n"
          "  -h, --help     Zeigt diese Hilfe an.\n"
          "  -v, --version  Zeigt die Version und die Lizenz an.\n",
          argv[0]);
      return 0;
    }
    if (argument == "-v" || argument == "-version" || argument == "--version") {
      std::printf(
          "Tic-Tac-Toe %s\n"
          "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://www.gnu.org/licenses/gpl.html>.\n"
          "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
          "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n",
          kVersion);
      return 0;
    }
  }
  return std::nullopt;
}

bool acceptArguments() {
  QCommandLineParser parser;
  // Qt's options are words after a single dash; so -hv is one word too.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  QString problem;
  if (!parser.parse(QCoreApplication::arguments()))
    problem = parser.errorText();
  else if (!parser.positionalArguments().isEmpty())
    problem = QStringLiteral("Unerwartetes Argument '%1'.").arg(parser.positionalArguments()[0]);
  if (problem.isEmpty()) return true;
  std::fputs(QStringLiteral("tictactoe: %1\nDie Optionen zeigt „tictactoe --help“.\n")
                 .arg(problem)
                 .toLocal8Bit()
                 .constData(),
             stderr);
  return false;
}

}  // namespace tictac
