// SPDX-License-Identifier: GPL-3.0-or-later
// What the program costs while it waits for the player: started as the user
// starts it (the first game running, the cross to move) and left alone, how
// often its main thread wakes and how much CPU the whole process uses, held
// against the floor program (bench_floor --stay), a plain Qt window that
// has nothing to do, and against the same window with a clock (bench_floor
// --clock), a label set to the time once a second. All of them run at once,
// measured over the same TICTAC_IDLE_SECONDS (20 by default) after 2 s of
// start-up, so a machine whose load drifts still compares them fairly: on
// the offscreen platform, then, where Xvfb is installed, on a private X
// server, each under a session bus of its own where dbus-run-session is
// installed, as on a desktop. TICTAC_IDLE_PROGRAM names another build of
// the game to measure instead, TICTAC_IDLE_VERSUS one to measure beside it.
// Wake-ups are the main thread's voluntary context switches; the CPU time is
// the scheduler's count of the time all the process's threads spent on a
// CPU.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/child_process.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kSettle = 2s;

struct Sample {
  long long wakeUps = 0;  // voluntary context switches of the main thread
  double cpuMs = 0;       // time on a CPU, all threads
};

std::optional<Sample> readSample(pid_t pid) {
  Sample sample;
  const std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream status(dir + "/task/" + std::to_string(pid) + "/status");
  bool found = false;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
      sample.wakeUps = std::atoll(line.c_str() + line.find(':') + 1);
      found = true;
    }
  }
  if (!found) return std::nullopt;
  // Each thread's time on a CPU in nanoseconds, the first field of its
  // schedstat: the clock ticks of /proc/PID/stat are 10 ms apart, coarser
  // than a minute of an idle program.
  double ns = 0;
  bool any = false;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(dir + "/task", error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double running = 0;
    if (schedstat >> running) {
      ns += running;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  sample.cpuMs = ns / 1e6;
  return sample;
}

std::string canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// The process running `exe` whose parent is `parent`: the program that
// dbus-run-session started.
pid_t findChildOf(pid_t parent, const std::string& exe) {
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  pid_t found = -1;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    char target[PATH_MAX] = {};
    const std::string dir = std::string("/proc/") + entry->d_name;
    if (readlink((dir + "/exe").c_str(), target, sizeof target - 1) <= 0 || exe != target) continue;
    std::ifstream status(dir + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("PPid:", 0) == 0 && std::atoi(line.c_str() + 5) == parent) found = pid;
    }
    if (found > 0) break;
  }
  closedir(proc);
  return found;
}

// Whether a process this one started still runs. An ended one is left to
// be reaped by stop(), so that its pid cannot be given to another process
// before stop() signals it.
bool isRunning(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Waits up to 5 s for a process this one started to end.
bool hasEnded(pid_t pid) {
  for (int i = 0; i < 50; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// Ends a process this one started, by force if it does not go.
void stop(pid_t pid) {
  kill(pid, SIGTERM);
  if (hasEnded(pid)) return;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

struct Idle {
  double wakeUpsPerSecond = 0;
  double cpuMsPerMinute = 0;
};

// One program being measured: the process started (the runner, where there
// is one) and the program's own process.
struct Subject {
  pid_t started = -1;
  pid_t pid = -1;
  std::optional<Sample> before;
  std::chrono::steady_clock::time_point start;
};

// Starts every one of `programs` (each under `runner`, e.g.
// dbus-run-session, when that is given), lets them settle and measures them
// over the same `seconds`, so that all of them see the machine as it is
// then: a machine whose load drifts still compares them fairly.
std::vector<std::optional<Idle>> measure(const std::vector<std::string>& runner,
                                         const std::vector<std::vector<std::string>>& programs,
                                         const std::vector<std::string>& env, double seconds) {
  std::vector<Subject> running(programs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    std::vector<std::string> args = runner;
    args.insert(args.end(), programs[i].begin(), programs[i].end());
    running[i].started = tictac::bench::startChild(args, env, true);
  }
  std::this_thread::sleep_for(kSettle);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    Subject& r = running[i];
    if (r.started < 0) continue;
    // A busy machine may take a moment longer to start the program under
    // its runner.
    for (int tries = 0; tries < 30 && r.pid <= 0 && isRunning(r.started); ++tries) {
      r.pid = runner.empty() ? r.started : findChildOf(r.started, canonical(programs[i][0]));
      if (r.pid <= 0) std::this_thread::sleep_for(100ms);
    }
    r.start = std::chrono::steady_clock::now();
    if (r.pid > 0 && isRunning(r.started)) r.before = readSample(r.pid);
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  std::vector<std::optional<Idle>> idle(programs.size());
  for (std::size_t i = 0; i < programs.size(); ++i) {
    Subject& r = running[i];
    if (!r.before || !isRunning(r.started)) continue;
    const std::optional<Sample> after = readSample(r.pid);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.start)
                               .count();
    if (after)
      idle[i] = Idle{(after->wakeUps - r.before->wakeUps) / elapsed,
                     (after->cpuMs - r.before->cpuMs) * 60 / elapsed};
  }
  for (const Subject& r : running) {
    if (r.started < 0) continue;
    // A runner ends once its program has, and dbus-run-session takes its bus
    // daemon with it then; stopping the runner itself would leave the daemon.
    const bool viaRunner = r.pid != r.started && r.pid > 0;
    if (viaRunner) kill(r.pid, SIGTERM);
    if (!viaRunner || !hasEnded(r.started)) stop(r.started);
  }
  return idle;
}

std::string which(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string candidate = dir.append("/").append(name);
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A private X server on the first free display, which it reports through
// -displayfd once it accepts clients: its pid and display, or a pid of -1.
std::pair<pid_t, std::string> startXvfb(const std::string& xvfb) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, {}};
  // Only the write end goes to the server.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  const pid_t pid = tictac::bench::startChild({xvfb, "-displayfd", std::to_string(fds[1]),
                                               "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                                              {}, true);
  close(fds[1]);
  std::string display;
  pollfd ready{fds[0], POLLIN, 0};
  char buffer[32];
  while (pid > 0 && poll(&ready, 1, 10000) > 0) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    display.append(buffer, static_cast<std::size_t>(n));
    if (display.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  while (!display.empty() && (display.back() == '\n' || display.back() == ' ')) display.pop_back();
  if (pid > 0 && display.empty()) {
    stop(pid);
    return {-1, {}};
  }
  return {pid, ":" + display};
}

}  // namespace

int main() {
  const char* secondsText = std::getenv("TICTAC_IDLE_SECONDS");
  const double seconds = secondsText ? std::atof(secondsText) : 20;
  if (!(seconds > 0)) {
    std::fprintf(stderr, "TICTAC_IDLE_SECONDS must be a number of seconds above 0\n");
    return 2;
  }
  // Another build of the game, to hold one version against another:
  // measured instead of this one, or beside it over the same seconds.
  const char* instead = std::getenv("TICTAC_IDLE_PROGRAM");
  const char* beside = std::getenv("TICTAC_IDLE_VERSUS");
  std::vector<const char*> names{"game", "floor", "clock"};
  std::vector<std::vector<std::string>> programs{
      {instead && *instead ? instead : TICTAC_PROGRAM},
      {TICTAC_FLOOR, "--stay"},
      {TICTAC_FLOOR, "--clock"},
  };
  if (beside && *beside) {
    names.push_back("versus");
    programs.push_back({beside});
  }

  std::printf(
      "idle, %.0f s after %lld s of start-up, all at once: the game waiting for the first cross, "
      "the floor open, the floor with a clock%s\n",
      seconds, static_cast<long long>(kSettle.count()),
      beside && *beside ? ", the other build (versus)" : "");
  std::printf("(CPU time of all threads, from the scheduler's own count)\n");
  std::printf("  platform   program   wake-ups/s   CPU ms/min\n");
  bool ok = true;
  const auto rows = [&](const char* platform, const std::vector<std::string>& runner,
                        const std::vector<std::string>& env) {
    std::fflush(stdout);
    const std::vector<std::optional<Idle>> idle = measure(runner, programs, env, seconds);
    for (std::size_t i = 0; i < idle.size(); ++i) {
      if (idle[i]) {
        std::printf("  %-10s %-9s %10.1f %12.1f\n", platform, names[i], idle[i]->wakeUpsPerSecond,
                    idle[i]->cpuMsPerMinute);
      } else {
        std::printf("  %-10s %-9s     (did not start or did not stay open)\n", platform, names[i]);
        ok = false;
      }
    }
  };

  // A desktop's screen: the platform's own is smaller than the window.
  rows("offscreen", {}, {"QT_QPA_PLATFORM=offscreen:configfile=" TICTAC_DESKTOP_SCREEN});

  const std::string xvfb = which("Xvfb");
  if (xvfb.empty()) {
    std::printf("  (Xvfb is not installed: no figures on an X display)\n");
    return ok ? 0 : 1;
  }
  const auto [server, display] = startXvfb(xvfb);
  if (server < 0) {
    std::printf("  (Xvfb did not start: no figures on an X display)\n");
    return 1;
  }
  std::vector<std::string> runner;
  const std::string dbusRunSession = which("dbus-run-session");
  if (!dbusRunSession.empty()) runner = {dbusRunSession, "--"};
  const std::vector<std::string> x{"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display};
  rows("xcb", runner, x);
  if (runner.empty())
    std::printf("  (dbus-run-session is not installed: no session bus under X)\n");
  stop(server);
  return ok ? 0 : 1;
}
