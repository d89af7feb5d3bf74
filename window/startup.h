// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up around its window.
#pragma once

#include <QIcon>
#include <QTranslator>
#include <memory>
#include <optional>

#include "game/random.h"

namespace tictac {

class MainWindow;

// Answers --help and --version (also -h, -v, -help, -version) from argv
// before there is an application object, so without a display: prints
// the German text and gives the status to end with; none otherwise.
std::optional<int> answerHelpOrVersion(int argc, char* argv[]);

// Reads the arguments QApplication has left, once it has taken out Qt's
// own options (-platform, -style, -reverse ...) and Qt's German texts are
// loaded: false after a complaint in German on standard error.
bool acceptArguments();

// Loads Qt's own German texts (context menus, the command line's
// complaints) into `translator` and installs it. False where they are
// missing.
bool installGermanQtTexts(QTranslator& translator);

// The window icon, drawn from the SVG compiled into the program at a few
// sizes. Whatever the scale a window system asks for, it gets one of
// these: never a drawing of the scale's size.
QIcon windowIcon();

// Qt's message handler while the application object opens its display.
// Where no display can be opened, Qt would print several lines of English,
// advise reinstalling and abort with a core dump; instead one German line
// names the displays or platforms that could not be opened, and the
// program ends with status 1.
void guardDisplayMessages(QtMsgType type, const QMessageLogContext& context,
                          const QString& message);

// Whether the process can start one more thread of the default stack size.
bool canStartThread();

// Everything main() sets up before the event loop, in one place so that the
// start-up benchmark starts exactly what the user starts: the application's
// names and icon, Qt's texts in German, and the window, made but not shown.
// Needs the application object.
class Program {
 public:
  Program();
  ~Program();
  MainWindow& window() { return *m_window; }

 private:
  QTranslator m_qtTexts;
  MersenneRandom m_random;
  std::unique_ptr<MainWindow> m_window;
};

}  // namespace tictac
