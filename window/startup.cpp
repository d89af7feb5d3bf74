// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/startup.h"

#include <QApplication>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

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

namespace {

// What the platform plugins have said of the displays they could not open.
// Qt calls its message handler as a plain function, so the little it has
// to remember lives here, for the short time the guard is installed.
QStringList& failureMessages() {
  static QStringList messages;
  return messages;
}

bool isFailureMessage(const QString& message) {
  return message.startsWith(QLatin1StringView("could not connect to display")) ||
         message.startsWith(QLatin1StringView("Could not find the Qt platform plugin")) ||
         message.startsWith(QLatin1StringView("Could not load the Qt platform plugin")) ||
         message.startsWith(QLatin1StringView("Failed to create wl_display"));
}

void guardMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg &&
      message.contains(QLatin1StringView("no Qt platform plugin could be initialized"))) {
    const QString line = QStringLiteral("tictactoe: %1\n")
                             .arg(displayFailureText(failureMessages()));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // No core dump, and none of the exit handlers of a half-made application.
    std::_Exit(1);
  }
  if (isFailureMessage(message)) {
    failureMessages() << message;
    return;
  }
  std::fputs((qFormatLogMessage(type, context, message) + u'\n').toLocal8Bit().constData(), stderr);
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard() {
  failureMessages().clear();
  qInstallMessageHandler(guardMessages);
}

void DisplayFailureGuard::release() {
  if (!m_installed) return;
  m_installed = false;
  qInstallMessageHandler(nullptr);
  failureMessages().clear();
}

QString displayFailureText(const QStringList& qtMessages) {
  QStringList reasons;
  static const QRegularExpression kX11(QStringLiteral("^could not connect to display (.*)$"));
  static const QRegularExpression kUnknown(
      QStringLiteral("^Could not find the Qt platform plugin \"([^\"]*)\""));
  for (const QString& message : qtMessages) {
    if (const QRegularExpressionMatch x11 = kX11.match(message); x11.hasMatch()) {
      const QString display = x11.captured(1).trimmed();
      reasons << (display.isEmpty()
                      ? QStringLiteral("keine X-Anzeige angegeben (DISPLAY ist nicht gesetzt)")
                      : QStringLiteral("die X-Anzeige „%1“ ist nicht erreichbar").arg(display));
    } else if (const QRegularExpressionMatch unknown = kUnknown.match(message);
               unknown.hasMatch()) {
      reasons << QStringLiteral("die Qt-Plattform „%1“ gibt es nicht").arg(unknown.captured(1));
    } else if (message.startsWith(QLatin1StringView("Failed to create wl_display"))) {
      const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
      reasons << QStringLiteral("die Wayland-Anzeige „%1“ ist nicht erreichbar").arg(display);
    }
  }
  reasons.removeDuplicates();
  if (reasons.isEmpty()) return QStringLiteral("Keine grafische Anzeige lässt sich öffnen.");
  return QStringLiteral("Keine grafische Anzeige lässt sich öffnen: %1.")
      .arg(reasons.join(QStringLiteral("; ")));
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
