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
