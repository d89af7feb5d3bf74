// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/spokentext.h"

namespace tictac {

QString rowName(int row) {
  static const char* const kNames[] = {"obere Zeile", "mittlere Zeile", "untere Zeile"};
  return row >= 0 && row < 3 ? QString::fromUtf8(kNames[row]) : QString();
}

QString columnName(int column) {
  static const char* const kNames[] = {"linke Spalte", "mittlere Spalte", "rechte Spalte"};
  return column >= 0 && column < 3 ? QString::fromUtf8(kNames[column]) : QString();
}

QString markName(Mark mark) {
  switch (mark) {
    case Mark::Cross: return QStringLiteral("Kreuz");
    case Mark::Circle: return QStringLiteral("Kreis");
    case Mark::Empty: break;
  }
  return QStringLiteral("leer");
}

QString cellAccessibleName(const Board& board, int index) {
  return QStringLiteral("Feld %1, %2").arg(index + 1).arg(markName(board[index]));
}

QString cellPlace(int index) {
  return rowName(cellRow(index)) + QStringLiteral(", ") + columnName(cellColumn(index));
}

QString resultText(Result result) {
  switch (result) {
    case Result::CrossWin: return QStringLiteral("Gratulation!");
    case Result::CircleWin: return QStringLiteral("Schade!");
    case Result::Draw: return QStringLiteral("Unentschieden");
    case Result::Open: break;
  }
  return {};
}

QString tallyText(const Score& score) {
  return QStringLiteral("Kreuz %1, unentschieden %2, Kreis %3")
      .arg(score.crossWins)
      .arg(score.draws)
      .arg(score.circleWins);
}

QString spokenText(const QString& text) {
  QString spoken = text;
  return spoken.remove(u'(').remove(u')').simplified();
}

}  // namespace tictac
