// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/spokentext.h"

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace tictac {

QString RowName(int row) {
  static const char* const kNames[] = {"obere Zeile", "mittlere Zeile", "untere Zeile"};
  return row >= 0 && row < 3 ? QString::fromUtf8(kNames[row]) : QString();
}

QString ColumnName(int column) {
  static const char* const kNames[] = {"linke Spalte", "mittlere Spalte", "rechte Spalte"};
  return column >= 0 && column < 3 ? QString::fromUtf8(kNames[column]) : QString();
}

QString MarkName(char mark) {
  return mark == kCross    ? QStringLiteral("Kreuz")
         : mark == kCircle ? QStringLiteral("Kreis")
                           : QStringLiteral("leer");
}

QString CellAccessibleName(const Board& board, int n) {
  return QStringLiteral("Feld %1, %2").arg(n).arg(MarkName(board[n - 1]));
}

QString CellPlace(int n) {
  return RowName(CellRow(n)) + QStringLiteral(", ") + ColumnName(CellColumn(n));
}

void SetTextViewText(QWidget* view, const QString& text) {
  const QString old = view->accessibleDescription();
  if (old == text) return;
  // Sends the description's change notice itself.
  view->setAccessibleDescription(text);
  if (!QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent event(view, 0, old, text);
  QAccessible::updateAccessibility(&event);
}

// The clock's text as it is spoken: "0:00:22" reads "0 Stunden 0 Minuten
// 22 Sekunden", not its colons.
QString SpokenClock(const QString& clock) {
  static const char* const kUnits[][2] = {{"Stunde", "Stunden"},
                                          {"Minute", "Minuten"},
                                          {"Sekunde", "Sekunden"}};
  const QStringList parts = clock.split(u':');
  if (parts.size() < 2 || parts.size() > 3) return clock;
  QStringList words;
  const int first = 3 - static_cast<int>(parts.size());
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    const int value = parts[i].trimmed().toInt(&ok);
    if (!ok) return clock;
    words << QStringLiteral("%1 %2").arg(value).arg(
        QString::fromUtf8(kUnits[first + i][value == 1 ? 0 : 1]));
  }
  return words.join(u' ');
}

QString SpokenText(const QString& text) {
  QString spoken = text;
  return spoken.remove(u'(').remove(u')').simplified();
}

}  // namespace tictac
