// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/spokentext.h"

namespace tictac {

QString markName(Mark mark) {
  switch (mark) {
    case Mark::Cross: return QStringLiteral("Kreuz");
    case Mark::Circle: return QStringLiteral("Kreis");
    case Mark::Empty: break;
  }
  return QStringLiteral("leer");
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

}  // namespace tictac
