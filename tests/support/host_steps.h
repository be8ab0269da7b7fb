// A command-line session written as a table: each step's arguments, the exit code it must
// give, its whole standard output and a piece its standard error must hold ("" for any).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "tests/support/host_run.h"

struct HostStep {
  std::string arguments;
  int exit_code;
  std::string out;
  const char* err;
};

// Runs the steps in order through `host`, reporting every step that answers otherwise.
inline void RunHostSteps(const std::function<HostRun(const std::string&)>& host,
                         std::initializer_list<HostStep> steps) {
  for (const HostStep& step : steps) {
    const HostRun run = host(step.arguments);
    EXPECT_EQ(run.exit_code, step.exit_code) << step.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, step.out) << step.arguments;
    EXPECT_NE(run.err.find(step.err), std::string::npos) << step.arguments << "\n" << run.err;
  }
}
