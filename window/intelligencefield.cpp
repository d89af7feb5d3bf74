// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/intelligencefield.h"

#include <algorithm>

namespace tictac {

bool IntelligenceField::readInteger(const QString& text, int& value) const {
  const QString trimmed = text.trimmed();
  bool ok = false;
  value = locale().toInt(trimmed, &ok);
  if (!ok) value = QLocale::c().toInt(trimmed, &ok);
  return ok;
}

int IntelligenceField::typedValue() const {
  int value = 0;
  return readInteger(cleanText(), value) ? value : 0;
}

QValidator::State IntelligenceField::validate(QString& input, int& /*pos*/) const {
  const QString text = input.trimmed();
  const QLocale here = locale();
  // On the way to a number: nothing yet, or only its sign.
  if (text.isEmpty() || text == here.negativeSign() || text == here.positiveSign() ||
      text == u'-' || text == u'+')
    return QValidator::Intermediate;
  int value = 0;
  if (!readInteger(text, value)) return QValidator::Invalid;
  return value >= minimum() && value <= maximum() ? QValidator::Acceptable
                                                  : QValidator::Intermediate;
}

void IntelligenceField::fixup(QString& input) const {
  // Committing: the nearest value of the range, the minimum for no number.
  int value = minimum();
  if (readInteger(input, value)) value = std::clamp(value, minimum(), maximum());
  input = textFromValue(value);
}

}  // namespace tictac
