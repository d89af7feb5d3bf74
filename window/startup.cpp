// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "window/mainwindow.h"
#include "window/version.h"

namespace tictac {

bool installGermanQtTexts(QTranslator& translator) {
  // The game speaks German whatever the desktop's language is, so Qt's
  // texts follow the game rather than the locale.
  if (!translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

QIcon windowIcon() {
  const QIcon drawing(QStringLiteral(":/icons/de.tictactoe.tictactoe.svg"));
  QIcon icon;
  for (const int side : {16, 32, 64, 128}) icon.addPixmap(drawing.pixmap(QSize(side, side), 1.0));
  return icon;
}

namespace {

// What the platform plugins have said they could not open, in German.
// Qt calls its message handler as a plain function, so the little it has
// to remember lives here, for the short time the guard is installed.
QStringList& reasons() {
  static QStringList reasons;
  return reasons;
}

// The reason a platform plugin's message gives, or none where it is not
// one of theirs; an empty reason where it says nothing that can be named.
std::optional<QString> reasonIn(const QString& message) {
  static const QRegularExpression kX11(QStringLiteral("^could not connect to display (.*)$"));
  static const QRegularExpression kUnknown(
      QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
  if (const QRegularExpressionMatch x11 = kX11.match(message); x11.hasMatch()) {
    const QString display = x11.captured(1).trimmed();
    if (display.isEmpty())
      return QStringLiteral(
          "keine X-Anzeige angegeben (DISPLAY ist nicht gesetzt); ohne Anzeige "
          "startet Tic-Tac-Toe mit QT_QPA_PLATFORM=offscreen");
    return QStringLiteral("die X-Anzeige „%1“ ist nicht erreichbar").arg(display);
  }
  if (const QRegularExpressionMatch unknown = kUnknown.match(message); unknown.hasMatch())
    return QStringLiteral("die Qt-Plattform „%1“ gibt es nicht").arg(unknown.captured(1));
  if (message.startsWith(QLatin1StringView("Failed to create wl_display")))
    return QStringLiteral("die Wayland-Anzeige „%1“ ist nicht erreichbar")
        .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
  // Qt 6.5 and later add a hint about xcb-cursor to every failure of the
  // xcb plugin, whether the library is missing or not.
  if (message.startsWith(QLatin1StringView("Could not load the Qt platform plugin")) ||
      message.startsWith(QLatin1StringView("From 6.5.0, xcb-cursor0")))
    return QString();
  return std::nullopt;
}

}  // namespace

void guardDisplayMessages(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
  if (type == QtFatalMsg &&
      message.contains(QLatin1StringView("no Qt platform plugin could be initialized"))) {
    QStringList named = reasons();
    named.removeAll(QString());
    named.removeDuplicates();
    const QString line = named.isEmpty()
                             ? QStringLiteral(
                                   "tictactoe: Keine grafische Anzeige lässt sich öffnen.\n")
                             : QStringLiteral(
                                   "tictactoe: Keine grafische Anzeige lässt sich öffnen: %1.\n")
                                   .arg(named.join(QStringLiteral("; ")));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // No core dump, and none of the exit handlers of a half-made application.
    std::_Exit(1);
  }
  if (const std::optional<QString> reason = reasonIn(message)) {
    reasons() << *reason;
    return;
  }
  std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(), stderr);
}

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

bool canStartThread() {
  try {
    std::thread([] {}).join();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

Program::Program() {
  QApplication::setApplicationName(QStringLiteral("Tic-Tac-Toe"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tic-Tac-Toe"));
  QApplication::setWindowIcon(windowIcon());
  QGuiApplication::setDesktopFileName(QStringLiteral("de.tictactoe.tictactoe"));
  // Qt's own texts (the spin field's context menu and the like) in German.
  installGermanQtTexts(m_qtTexts);
  m_window = std::make_unique<MainWindow>(m_random);
}

Program::~Program() = default;

}  // namespace tictac
