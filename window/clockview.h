// SPDX-License-Identifier: GPL-3.0-or-later
// The game clock: the time the game has run, in the locale's format. It
// changes once a second all game long, mostly while the player thinks, so
// a change costs as little as a repaint can: only the characters that
// changed are drawn, from glyphs laid out once.
#pragma once

#include <QHash>
#include <QStaticText>
#include <QWidget>

namespace tictac {

class ClockView final : public QWidget {
  Q_OBJECT
 public:
  explicit ClockView(QWidget* parent = nullptr);

  // Shows `text`; the view keeps its size while the text keeps its length.
  void ShowTime(const QString& text);
  const QString& ShownText() const { return text_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Glyph {
    QStaticText text;
    qreal advance = 0;
  };
  const Glyph& GlyphOf(QChar c) const;
  // Whether `text` may be drawn a character at a time: digits, marks and
  // letters that join no neighbour. Anything else is laid out whole.
  static bool DrawnByCharacter(const QString& text);
  // Where each character of `text` begins, and where the last one ends;
  // a text laid out whole (`byCharacter` false) is one span.
  QList<qreal> EdgesOf(const QString& text, bool byCharacter) const;

  QString text_;
  bool byCharacter_ = true;  // whether text_ is drawn a character at a time
  QList<qreal> edges_{0};    // the edges of text_
  mutable QHash<char16_t, Glyph> glyphs_;
};

}  // namespace tictac
