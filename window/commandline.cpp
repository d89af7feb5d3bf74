// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <vector>

#include "window/startup.h"

#ifndef TICTAC_VERSION
#error "the build passes the program's version as TICTAC_VERSION"
#endif

namespace tictac {
namespace {

// The options QGuiApplication, QApplication and the X11 platform take out of
// argv themselves. The parser has to know them, or it would refuse them as
// unknown; it leaves their handling to Qt. The X11 aliases -geometry, -icon
// and -title only mean something there, but are harmless elsewhere.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"style", true},
    {"stylesheet", true},
    {"widgetcount", false},
    {"testability", false},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"nograb", false},
    {"dograb", false},
    {"geometry", true},
    {"icon", true},
    {"title", true},
};

void print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

int refuse(const QString& problem) {
  print(stderr,
        QStringLiteral("tictactoe: %1\nDie Optionen zeigt „tictactoe --help“.\n").arg(problem));
  return 1;
}

}  // namespace

CommandLine readCommandLine(int argc, char* argv[]) {
  CommandLine result;
  // Nothing to read: spare the start-up the application object below.
  if (argc <= 1) return result;

  // The parser's own words ("Aufruf", "Unbekannte Option") come from Qt's
  // German translation, and loading that takes an application object. A
  // core one needs no display; it is gone again before main() makes the
  // window's. It works on a copy of argv, since it would take out the few
  // options it handles itself, and QApplication must still see them all.
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(nullptr);
  int count = argc;
  QCoreApplication app(count, arguments.data());
  QTranslator qtTexts;
  installGermanQtTexts(qtTexts);

  QCommandLineParser parser;
  // Qt's options are words after a single dash (-platform, -style); so -hv
  // is a word too, not -h and -v.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QStringLiteral(
      "Tic-Tac-Toe gegen den Computer: Sie setzen die Kreuze, der Computer die Kreise.\n"
      "Außerdem nimmt das Programm die Optionen von Qt an, etwa -platform NAME,\n"
      "-style NAME und -reverse; mehr dazu in „man tictactoe“."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Zeigt diese Hilfe an."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Zeigt die Version und die Lizenz an."));
  parser.addOption(help);
  parser.addOption(version);
  for (const QtOption& qt : kQtOptions) {
    QCommandLineOption option(QString::fromLatin1(qt.name));
    if (qt.takesValue) option.setValueName(QStringLiteral("Wert"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }

  if (!parser.parse(QCoreApplication::arguments())) {
    result.exitStatus = refuse(parser.errorText());
  } else if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
    result.exitStatus = refuse(QStringLiteral("Unerwartetes Argument '%1'.").arg(extra.first()));
  } else if (parser.isSet(help)) {
    print(stdout, parser.helpText());
    result.exitStatus = 0;
  } else if (parser.isSet(version)) {
    print(
        stdout,
        QStringLiteral(
            "Tic-Tac-Toe " TICTAC_VERSION "\n"
            "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://www.gnu.org/licenses/gpl.html>.\n"
            "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
            "Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.\n"));
    result.exitStatus = 0;
  }
  result.displayGiven = parser.isSet(QStringLiteral("platform")) ||
                        parser.isSet(QStringLiteral("display"));
  return result;
}

}  // namespace tictac
