// SPDX-License-Identifier: GPL-3.0-or-later
// What the program sets up around its window.
#pragma once

#include <QIcon>
#include <QTranslator>
#include <memory>

#include "game/random.h"

namespace tictac {

class MainWindow;

// Loads Qt's own German texts (context menus, standard dialogs) into
// `translator` and installs it. False where the translations are missing.
bool installGermanQtTexts(QTranslator& translator);

// The window icon from the SVG compiled into the program. It is drawn, and
// the SVG plugin loaded, only when a window system first asks for a picture
// of it: X11 does as the window is made, other platforms may never ask.
QIcon windowIcon();

// Qt's messages while the application object opens its display. Where the
// display cannot be opened, Qt would print why in several lines of English,
// advise reinstalling the program and abort with a core dump; the guard
// says in one German line which display or platform it could not open, and
// ends the program with status 1. Its other messages pass as they are.
class DisplayFailureGuard {
 public:
  DisplayFailureGuard();
  ~DisplayFailureGuard() { release(); }
  DisplayFailureGuard(const DisplayFailureGuard&) = delete;
  DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;
  // The display is open: Qt's messages go their usual way again.
  void release();

 private:
  bool m_installed = true;
};

// The line the guard prints for Qt's messages: what the platform plugins
// said they could not open, in the order they said it; where they name
// nothing, only that no display could be opened.
QString displayFailureText(const QStringList& qtMessages);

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
