// SPDX-License-Identifier: GPL-3.0-or-later
// The turn timer wakes only for the ticks that change something. Whole
// sessions are played twice with a scripted clock, once with every 50 ms
// tick delivered and once with only the ticks the schedule asks for, and
// every tick must find the same board, clock text and result in both.
#include <QTest>

#include <cstdio>
#include <random>

#include "computer/turnschedule.h"
#include "fakes.h"

using namespace tictac;
using namespace tictac::test;

namespace {

// A clock that shows hours and minutes only, so its text changes once a
// minute.
class MinuteFormat final : public TimeFormat {
 public:
  std::string TimeOfDay(int msOfDay) override {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", msOfDay / 3600000, msOfDay / 60000 % 60);
    return text;
  }
  int MsUntilChange(int msOfDay) override { return 60000 - msOfDay % 60000; }
};

// The generator of both runs draws alike: the run's start does not seed it
// from the clock.
class SameDraws final : public Random {
 public:
  explicit SameDraws(std::uint32_t seed) { engine_.Seed(seed); }
  void Randomize() override {}
  double Real() override { return engine_.Real(); }
  int Below(int k) override { return engine_.Below(k); }

 private:
  MersenneRandom engine_;
};

// What the player does, at a moment of the session (ms from its start).
struct Action {
  long at;
  int cell;  // 1..9, or 0 for "Neues Spiel"
  bool computerBegins;
};

// What one tick of the timer finds after it has run, delivered or not.
struct Seen {
  long at;
  Board board;
  std::string clock;
  std::string result;
  bool operator==(const Seen&) const = default;
};

struct Session {
  std::vector<Seen> ticks;
  int delivered = 0;
  bool scheduleInThePast = false;
};

// A player who thinks between a fraction of a second and, now and then,
// several minutes or over an hour, and sometimes starts a new game.
std::vector<Action> Script(std::uint32_t seed, long length) {
  std::mt19937 random(seed);
  const auto uniform = [&](long lo, long hi) {
    return std::uniform_int_distribution<long>(lo, hi)(random);
  };
  std::vector<Action> actions;
  for (long at = uniform(0, 2000); at < length;) {
    const long roll = uniform(0, 99);
    actions.push_back({at, roll < 12 ? 0 : static_cast<int>(uniform(1, 9)), uniform(0, 2) == 0});
    at += roll < 3    ? uniform(60000, 4000000)
          : roll < 10 ? uniform(5000, 120000)
                      : uniform(30, 3000);
  }
  return actions;
}

// Plays the script with a clock that reads each tick up to 49 ms late.
// Ticks come every 50 ms from the timer's start at each new game.
Session Play(const std::vector<Action>& actions, long length, std::uint32_t seed, bool everyTick,
             bool minuteClock) {
  SameDraws random(seed);
  FakeTicks ticks;
  FakeControls controls;
  controls.intelligence = 70;  // random moves too, drawn alike in both runs
  TwentyFourHourFormat seconds;
  MinuteFormat minutes;
  RecordingView view;
  Game game{Services{random, ticks, controls,
                     minuteClock ? static_cast<TimeFormat&>(minutes) : seconds, view}};
  ListBook book = ShippedBook();
  Computer computer{game, book};
  TurnSchedule schedule(game);

  // The tick counter starts near its wrap, which the session crosses.
  const std::uint32_t base = 0xFFFFFFFFu - 40000;
  const auto lateness = [](long at) { return static_cast<long>((at * 2654435761u >> 13) % 50); };
  long now = 0;
  ticks.now = base;
  game.StartRun();
  game.StartFirstGame();

  Session session;
  long started = 0;  // the timer's start
  int starts = 0;
  int planned = 1;
  const auto restartIfNew = [&] {
    if (view.timerStarts == starts) return;
    starts = view.timerStarts;
    started = now;
    schedule.Start();
    planned = 1;
  };
  restartIfNew();

  std::size_t next = 0;
  long tickAt = started + kTurnTickMs;
  while (now < length) {
    // The player first where a move and a tick fall on the same moment.
    if (next < actions.size() && actions[next].at <= tickAt) {
      const Action& action = actions[next++];
      now = action.at;
      ticks.now = base + static_cast<std::uint32_t>(now);
      if (action.cell == 0) {
        controls.computerBegins = action.computerBegins;
        game.NewGame();
      } else {
        game.PlaceMark(action.cell - 1);
      }
      if (view.timerStarts != starts) {
        restartIfNew();
        tickAt = started + kTurnTickMs;
      }
      if (view.timerRunning && !everyTick) {
        // The latest tick that has come; one due at this very moment has not.
        const int passed = static_cast<int>((now - started - 1) / kTurnTickMs);
        planned = schedule.NextTick(passed);
        session.scheduleInThePast = session.scheduleInThePast || planned <= passed;
      }
      continue;
    }
    now = tickAt;
    tickAt += kTurnTickMs;
    if (!view.timerRunning) continue;
    const int tick = static_cast<int>((now - started) / kTurnTickMs);
    if (everyTick || tick == planned) {
      ticks.now = base + static_cast<std::uint32_t>(now + lateness(now));
      computer.ComputerTurn();
      ++session.delivered;
      if (!everyTick) {
        schedule.Delivered(tick);
        planned = schedule.NextTick(tick);
      }
    }
    session.ticks.push_back({now, game.state().board, view.clock, game.state().resultText});
  }
  return session;
}

}  // namespace

class TurnScheduleTest : public QObject {
  Q_OBJECT
 private slots:
  void scheduledTicksShowWhatEveryTickShows_data() {
    QTest::addColumn<std::uint32_t>("seed");
    QTest::addColumn<bool>("minuteClock");
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u})
      QTest::addRow("seed %u, seconds", seed) << seed << false;
    QTest::newRow("seed 5, a clock of minutes") << 5u << true;
  }
  void scheduledTicksShowWhatEveryTickShows() {
    QFETCH(std::uint32_t, seed);
    QFETCH(bool, minuteClock);
    constexpr long kLength = 3 * 3600000;
    const std::vector<Action> actions = Script(seed, kLength);
    const Session all = Play(actions, kLength, seed, true, minuteClock);
    const Session scheduled = Play(actions, kLength, seed, false, minuteClock);
    QVERIFY(!scheduled.scheduleInThePast);
    for (std::size_t i = 0; i < std::min(all.ticks.size(), scheduled.ticks.size()); ++i) {
      const Seen& want = all.ticks[i];
      const Seen& got = scheduled.ticks[i];
      if (got == want) continue;
      QFAIL(qPrintable(
          QStringLiteral("at %1 ms: every tick shows %2 \"%3\" \"%4\", the schedule %5 "
                         "\"%6\" \"%7\"")
              .arg(want.at)
              .arg(QString::fromStdString(want.board), QString::fromStdString(want.clock),
                   QString::fromStdString(want.result), QString::fromStdString(got.board),
                   QString::fromStdString(got.clock), QString::fromStdString(got.result))));
    }
    QCOMPARE(scheduled.ticks.size(), all.ticks.size());
    // The point of it: the timer sleeps through the ticks that change
    // nothing, about a second's worth of them at a time.
    QVERIFY2(scheduled.delivered * 10 < all.delivered,
             qPrintable(
                 QStringLiteral("%1 of %2 ticks").arg(scheduled.delivered).arg(all.delivered)));
  }
};

QTEST_APPLESS_MAIN(TurnScheduleTest)
#include "tst_turn_schedule.moc"
