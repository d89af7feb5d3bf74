#include "window/startup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tictac {

bool InstallGermanQtTexts(QTranslator& translator) {
  // The game speaks German whatever the desktop's language is, so Qt's
  // texts follow the game rather than the locale.
  if (!translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace tictac
