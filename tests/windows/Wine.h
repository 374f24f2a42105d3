// The Windows programs under Debian's Wine for the tests: one private Wine
// prefix for the whole run, made fresh by the tests (no network, no prompts,
// menus drawn in a Japanese face), on a private X server; the Windows build's programs and the
// native tools they are compared with, named by the environment (ZB_WINDOWS_BUILD, ZB_NATIVE_BUILD;
// scripts/test-windows.sh sets both).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"
#include "tests/e2e/XSession.h"

namespace zb::wine {

using namespace std::chrono_literals;

// Generous: a loaded two-core machine, and Wine starting a program.
constexpr auto kDeadline = 30s;

// A program of the Windows build ("zorumi-replay" gives .../zorumi-replay.exe).
std::string WindowsProgram(const std::string& name);
// A tool of the native build.
std::string NativeTool(const std::string& name);
// A file of the source tree, by its path from the project's root.
std::string SourceFile(const std::string& path);

// What a program run to its end left.
struct TRun {
  int Code = -1;  // -1: it did not end in time
  std::string Out;
  std::string Err;
};

// Runs `argv` natively, its standard input from `input` (a file; none: empty).
TRun RunNative(const std::vector<std::string>& argv, const std::string& input = {});

class TWine final : public ::testing::Environment {
 public:
  // The one environment of the run (set up before the first test).
  static TWine& Get();

  // The private X server, 2048 by 1536: room for the window at scale 2, and
  // for a fullscreen playfield at scale 3.
  void SetUp() override;
  // Ends Wine's processes and removes the prefix.
  void TearDown() override;

  e2e::TXServer& Server() { return *server_; }
  static constexpr int kScreenWidth = 2048;
  static constexpr int kScreenHeight = 1536;
  // The settings every Windows program runs with, and `extra` after them.
  std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const;
  // Starts Windows program `exe` with `args` under Wine.
  std::unique_ptr<e2e::TProcess> Start(const std::string& exe, const std::vector<std::string>& args,
                                       const std::vector<std::string>& extra_env = {}) const;
  // Runs it to its end, its standard input from `input` (a file; none: empty).
  TRun Run(const std::string& exe, const std::vector<std::string>& args,
           const std::string& input = {}) const;
  // Runs Wine's own `reg` with `args` (for settings of one test); true when it succeeded.
  bool Reg(const std::vector<std::string>& args) const;

 private:
  void Make();

  std::unique_ptr<e2e::TXServer> server_;
  std::string prefix_;
};

}  // namespace zb::wine
