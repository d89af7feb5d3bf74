// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up around its window.
#pragma once

#include <QIcon>
#include <QTranslator>
#include <memory>

#include "game/random.h"

namespace tictac {

class MainWindow;

// Loads Qt's own German texts (context menus, the command line's
// complaints) into `translator` and installs it. False where they are
// missing.
bool installGermanQtTexts(QTranslator& translator);

// The window icon, drawn from the SVG compiled into the program at a few
// sizes. Whatever the scale a window system asks for, it gets one of
// these: never a drawing of the scale's size.
QIcon windowIcon();

// While it lives, Qt's messages as the application object opens its
// display. Where no display can be opened, Qt would print several lines
// of English, advise reinstalling and abort with a core dump; instead one
// German line names the displays or platforms that could not be opened,
// and the program ends with status 1.
class DisplayFailureGuard {
 public:
  DisplayFailureGuard();
  ~DisplayFailureGuard();
  DisplayFailureGuard(const DisplayFailureGuard&) = delete;
  DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
};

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
