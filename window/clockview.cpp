// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/clockview.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace tictac {

ClockView::ClockView(QWidget* parent) : QWidget(parent) {
  // The view fills its own background: nothing beneath it is painted anew.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ClockView::DrawnByCharacter(const QString& text) {
  for (const QChar c : text) {
    if (c.isDigit() || c.isPunct() || c.isSpace() || c.isSymbol()) continue;
    switch (c.script()) {
      case QChar::Script_Latin:
      case QChar::Script_Han:
      case QChar::Script_Hangul:
      case QChar::Script_Hiragana:
      case QChar::Script_Katakana: continue;
      default: return false;
    }
  }
  return true;
}

const ClockView::Glyph& ClockView::GlyphOf(QChar c) const {
  auto found = glyphs_.find(c.unicode());
  if (found != glyphs_.end()) return *found;
  Glyph glyph;
  glyph.text.setText(QString(c));
  glyph.text.setTextFormat(Qt::PlainText);
  glyph.text.setPerformanceHint(QStaticText::AggressiveCaching);
  glyph.text.prepare(QTransform(), font());
  glyph.advance = QFontMetricsF(font()).horizontalAdvance(c);
  return *glyphs_.insert(c.unicode(), glyph);
}

QList<qreal> ClockView::EdgesOf(const QString& text, bool byCharacter) const {
  QList<qreal> edges{0};
  if (byCharacter) {
    for (const QChar c : text) edges << edges.back() + GlyphOf(c).advance;
  } else {
    edges << QFontMetricsF(font()).horizontalAdvance(text);
  }
  return edges;
}

QSize ClockView::sizeHint() const {
  const QFontMetricsF metrics(font());
  return QSize(static_cast<int>(std::ceil(edges_.back())),
               static_cast<int>(std::ceil(metrics.height())));
}

void ClockView::ShowTime(const QString& text) {
  if (text == text_) return;
  const bool sameLength = text.size() == text_.size();
  const bool byCharacter = DrawnByCharacter(text);
  QList<qreal> edges = EdgesOf(text, byCharacter);
  // Where the characters keep their places, only the changed ones are
  // repainted: a second's change repaints its last digit.
  if (sameLength && byCharacter && byCharacter_ && edges == edges_) {
    qsizetype first = 0;
    while (text[first] == text_[first]) ++first;
    const qreal left = edges[first];
    update(QRect(static_cast<int>(std::floor(left)), 0,
                 static_cast<int>(std::ceil(edges.back() - left)) + 1, height()));
  } else {
    update();
  }
  text_ = text;
  byCharacter_ = byCharacter;
  edges_ = std::move(edges);
  if (!sameLength) resize(sizeHint());
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void ClockView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), palette().window());
  painter.setPen(palette().color(QPalette::WindowText));
  if (!byCharacter_) {
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
    return;
  }
  const qreal top = (height() - QFontMetricsF(font()).height()) / 2;
  const QRectF dirty = event->rect();
  for (qsizetype i = 0; i < text_.size(); ++i) {
    if (edges_[i + 1] < dirty.left() || edges_[i] > dirty.right() + 1) continue;
    painter.drawStaticText(QPointF(edges_[i], top), GlyphOf(text_[i]).text);
  }
}

void ClockView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    glyphs_.clear();
    edges_ = EdgesOf(text_, byCharacter_);
    resize(sizeHint());
    update();
  }
  QWidget::changeEvent(event);
}

}  // namespace tictac
