// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/announcer.h"

#include <QAccessible>

#include "window/boardview.h"
#include "window/scoreview.h"
#include "window/spokentext.h"

namespace tictac {

namespace {

// Sets the text of a view read as a label, its accessible description,
// which tells assistive technology of the change; `asText` tells it of the
// text's change as well, which readers that follow text hear.
void setTextViewText(QWidget* view, const QString& text, bool asText) {
  const QString old = view->accessibleDescription();
  if (old == text) return;
  // Sends the description's change notice itself.
  view->setAccessibleDescription(text);
  if (!asText || !QAccessible::isActive()) return;
  QAccessibleTextUpdateEvent event(view, 0, old, text);
  QAccessible::updateAccessibility(&event);
}

// Tells assistive technology that any of the board's cells may have changed,
// in one event.
void notifyBoardChanged(BoardView* board) {
  if (!QAccessible::isActive()) return;
  QAccessibleTableModelChangeEvent event(board, QAccessibleTableModelChangeEvent::DataChanged);
  event.setFirstRow(0);
  event.setLastRow(2);
  event.setFirstColumn(0);
  event.setLastColumn(2);
  QAccessible::updateAccessibility(&event);
}

// Tells assistive technology that the board's cell `index` has changed.
void notifyCellChanged(BoardView* board, int index) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(board, QAccessible::NameChanged);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

Announcer::Announcer(const Game& game, BoardView& board, ScoreView& score, QWidget* parent)
    : QWidget(parent), m_game(game), m_board(board), m_score(score) {
  setGeometry(0, 0, 0, 0);
  m_gapTimer.setSingleShot(true);
  connect(&m_gapTimer, &QTimer::timeout, this, [this] { tell(); });
}

void Announcer::tellSoon() {
  if (!m_game.isSeriesRunning() || !m_sinceNotice.isValid() ||
      m_sinceNotice.elapsed() >= kSeriesNoticeGapMs) {
    tell();
    return;
  }
  if (!m_gapTimer.isActive())
    m_gapTimer.start(kSeriesNoticeGapMs - static_cast<int>(m_sinceNotice.elapsed()));
}

void Announcer::tell() {
  m_gapTimer.stop();
  m_sinceNotice.start();
  const GameState& state = m_game.state();
  const bool series = m_game.isSeriesRunning();
  // A series plays faster than anyone listens: only its counts are told,
  // also when its last moves are told after it has ended.
  const bool interactive = !series && (m_game.isActive() || state.result != Result::Open);
  // A stopped series still finishing its game holds the new game back.
  if (m_newGame && !series) {
    m_pending.clear();
    m_speaking.clear();
    m_pending << QStringLiteral("Neues Spiel");
    m_newGame = false;
  }
  bool circleMoved = false;
  bool boardChanged = false;
  for (int i = 0; i < kCellCount; ++i) {
    const Mark mark = state.board[i];
    if (mark == m_toldBoard[i]) continue;
    boardChanged = true;
    // A series changes most cells at every notice: the board is told of as
    // one change, and its cells are read when a reader asks.
    if (!series) notifyCellChanged(&m_board, i);
    circleMoved = circleMoved || mark == Mark::Circle;
    if (interactive && mark != Mark::Empty)
      m_pending << QStringLiteral("%1 %2").arg(markName(mark)).arg(i + 1);
  }
  m_toldBoard = state.board;
  if (series && boardChanged) notifyBoardChanged(&m_board);
  // Likewise the tally: a series' counts change as one description.
  setTextViewText(&m_score, tallyText(state.score), !series);
  QString result;
  if (state.result != m_toldResult) {
    m_toldResult = state.result;
    if (interactive && state.result != Result::Open) {
      // The tally after the result, a sentence of its own.
      result = resultText(state.result);
      result += (result.back().isLetterOrNumber() ? QStringLiteral(". ") : QStringLiteral(" ")) +
                spokenTally();
    }
  }
  // The circle's reply is due within a tick: it is told with the move.
  if (result.isEmpty() && !circleMoved && state.phase == Phase::CircleToMove) return;
  // Moves that came while the last ones were still being spoken cut them
  // short: they are said again before the new ones.
  if (!m_speaking.isEmpty() && m_sinceMoves.isValid() && m_sinceMoves.elapsed() < m_movesSpokenMs)
    m_pending = m_speaking + m_pending;
  QString text = m_pending.join(QStringLiteral(", "));
  m_speaking = result.isEmpty() ? m_pending : QStringList();
  m_pending.clear();
  // About as long as a screen reader takes to say it at its usual rate.
  m_sinceMoves.start();
  m_movesSpokenMs = 1500 + 70 * text.size();
  if (!result.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(". ")) + result;
  if (!text.isEmpty()) announce(text);
}

void Announcer::noteStopRequest() {
  if (m_game.state().phase == Phase::Series) m_seriesStopAsked = true;
}

void Announcer::newGamePressed() {
  noteStopRequest();
  if (!m_seriesStopAsked) m_newGame = true;
}

void Announcer::seriesPressed() { noteStopRequest(); }

void Announcer::seriesShown(bool running) {
  if (running == m_seriesShownRunning) return;
  m_seriesShownRunning = running;
  if (running) {
    m_pending.clear();
    announce(QStringLiteral("Computer gegen Computer gestartet"));
  } else if (m_seriesStopAsked) {
    announce(QStringLiteral("Computer gegen Computer abgebrochen"));
  } else {
    announce(QStringLiteral("Computer gegen Computer beendet. ") + spokenTally());
  }
  if (!running) m_seriesStopAsked = false;
}

QString Announcer::spokenTally() const {
  // Moves are told as short as "Kreuz 3, Kreis 5", so that a reply is
  // heard within moments of the key even after Orca has echoed it; the word
  // "Stand" keeps the counts from sounding like moves.
  return QStringLiteral("Stand ") + tallyText(m_game.state().score);
}

void Announcer::tellKeyHelpOnce(const QString& help) {
  if (m_keyHelpTold) return;
  m_keyHelpTold = true;
  announce(help);
}

void Announcer::announce(const QString& text) {
  // The new name first, so a reader that hears of the showing reads it.
  setAccessibleName(text);
  if (!QAccessible::isActive()) return;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt 6.8 sends the text itself as AT-SPI's Announcement, which Orca (48,
  // Debian 13) speaks as it comes; from the window, whose events Orca never
  // filters out. The label's showing would be heard a second time.
  QAccessibleAnnouncementEvent event(window(), text);
#else
  QAccessibleEvent event(this, QAccessible::ObjectShow);
#endif
  QAccessible::updateAccessibility(&event);
}

}  // namespace tictac
