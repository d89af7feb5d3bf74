// What the program sets up around its window.
#pragma once

class QTranslator;

namespace tictac {

// Loads Qt's own German texts (context menus, standard dialogs) into
// `translator` and installs it. False where the translations are missing.
bool InstallGermanQtTexts(QTranslator& translator);

}  // namespace tictac
