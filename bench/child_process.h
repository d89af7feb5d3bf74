// SPDX-License-Identifier: GPL-3.0-or-later
// Starts programs for the benchmarks that measure them from outside; runs
// one to its end and reads the kernel's account of it: the CPU time and
// peak resident memory of that one process, start-up included.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace tictac::bench {

struct ChildRun {
  bool ok = false;
  double cpuMs = 0;    // user + system
  double peakMiB = 0;  // largest resident set
};

// Starts `args[0]`, the program's path, with `args` as its arguments and
// returns its process id, or -1 where it could not be started. `env`
// entries ("NAME=value") are added to this process's environment for the
// child, ahead of it, where getenv() finds them first. A quiet child's
// output goes nowhere.
inline pid_t startChild(const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {}, bool quiet = false) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

// Runs a program as startChild() does and waits for its end.
inline ChildRun runChild(const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, bool quiet = false) {
  const pid_t pid = startChild(args, env, quiet);
  if (pid < 0) return {};
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, ms(usage.ru_utime) + ms(usage.ru_stime),
          usage.ru_maxrss / 1024.0};
}

inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace tictac::bench
