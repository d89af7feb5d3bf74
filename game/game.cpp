// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/game.h"

namespace tictac {

bool Game::isActive() const {
  return m_state.phase == Phase::CrossToMove || m_state.phase == Phase::CircleToMove;
}

bool Game::isSeriesRunning() const { return m_state.phase == Phase::Series; }

Mark Game::markToMove() const {
  switch (m_state.phase) {
    case Phase::CrossToMove: return Mark::Cross;
    case Phase::CircleToMove: return Mark::Circle;
    default: return Mark::Empty;
  }
}

void Game::newGame(bool computerBegins) {
  if (isSeriesRunning()) return;
  m_state.board = kEmptyBoard;
  m_state.phase = computerBegins ? Phase::CircleToMove : Phase::CrossToMove;
  m_state.result = Result::Open;
}

bool Game::placeMark(int index) {
  const Mark mark = markToMove();
  if (mark == Mark::Empty) return false;
  if (index < 0 || index >= kCellCount || m_state.board[index] != Mark::Empty) return false;
  m_state.board[index] = mark;
  m_state.phase = mark == Mark::Cross ? Phase::CircleToMove : Phase::CrossToMove;
  evaluate();
  return true;
}

void Game::evaluate() {
  const Result result = boardResult(m_state.board);
  if (result == Result::Open) return;
  m_state.result = result;
  count(result);
  m_state.phase = Phase::Over;
}

void Game::count(Result result) {
  switch (result) {
    case Result::CrossWin: ++m_state.score.crossWins; break;
    case Result::CircleWin: ++m_state.score.circleWins; break;
    case Result::Draw: ++m_state.score.draws; break;
    case Result::Open: break;
  }
}

void Game::startSeries() {
  if (isSeriesRunning()) return;
  m_state.phase = Phase::Series;
  m_state.score = Score{};
  m_state.result = Result::Open;
  m_state.board = kEmptyBoard;
}

void Game::putSeriesMark(int index, Mark mark) {
  if (index >= 0 && index < kCellCount && m_state.board[index] == Mark::Empty)
    m_state.board[index] = mark;
}

void Game::startSeriesGame() { m_state.board = kEmptyBoard; }

bool Game::scoreSeriesGame() {
  count(boardResult(m_state.board));
  if (m_state.score.draws < kSeriesDrawLimit) return false;
  m_state.phase = Phase::Over;
  return true;
}

void Game::endSeries() {
  if (isSeriesRunning()) m_state.phase = Phase::Over;
}

void Game::close() {
  if (isActive()) m_state.phase = Phase::Over;
}

void Game::setUpPosition(const Board& board, Phase phase) {
  m_state.board = board;
  m_state.phase = phase;
}

}  // namespace tictac
