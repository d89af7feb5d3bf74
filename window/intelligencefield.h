// SPDX-License-Identifier: GPL-3.0-or-later
// The "Intelligenz" field: a spin field of 0 to 100 that lets its text
// stand as typed until it is committed, so the computer plays with what
// the player typed, in the field's own locale and digits.
#pragma once

#include <QSpinBox>

namespace tictac {

class IntelligenceField final : public QSpinBox {
  Q_OBJECT
 public:
  using QSpinBox::QSpinBox;

  // The integer the text reads as now, committed or not and in or out of
  // the range; 0 for text that is no integer.
  int typedValue() const;

 protected:
  // Any integer may be typed; one outside the range stands until Enter or
  // leaving the field, which put the nearest value of the range in its
  // place. An emptied field commits as the minimum.
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  // The integer `text` reads as in the field's locale (or in plain digits).
  bool readInteger(const QString& text, int& value) const;
};

}  // namespace tictac
