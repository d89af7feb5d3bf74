// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/startup.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>

#include "window/mainwindow.h"

namespace tictac {

bool installGermanQtTexts(QTranslator& translator) {
  // The game speaks German whatever the desktop's language is, so Qt's
  // texts follow the game rather than the locale.
  if (!translator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&translator);
}

namespace {

// Hands every request to an icon made from the file on first use. Opening
// an SVG icon loads the icon engine plugin and the SVG library, which a
// platform that never draws the window icon has no use for.
class DeferredIconEngine final : public QIconEngine {
 public:
  explicit DeferredIconEngine(const QString& fileName) : m_fileName(fileName) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  // `size` is in device pixels already.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return icon().pixmap(size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // The file is compiled in; nothing needs opening to know it is there.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (m_icon.isNull()) m_icon = QIcon(m_fileName);
    return m_icon;
  }

  QString m_fileName;
  QIcon m_icon;
};

}  // namespace

QIcon windowIcon() {
  return QIcon(new DeferredIconEngine(QStringLiteral(":/icons/de.tictactoe.tictactoe.svg")));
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
