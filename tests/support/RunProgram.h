#pragma once
// Runs a program of the build (orv-run and friends) and collects its exit code.

#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;   // the exit status, or 128 + signal
  std::string output;  // standard output and error together
};

// Runs `program` (a file in the build's bin folder, or a path) with `args` and extra
// environment entries ("NAME=value"), waits for it. ORV_RUNTIME_DIR reaches
// the program only from `env`, so that runs of tests side by side never
// share a single-instance lock.
ProgramResult RunBuiltProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& env = {});

// Starts it without waiting; returns the process id.
int StartBuiltProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {});
// Waits for a started program; returns its exit code as above.
int WaitBuiltProgram(int pid);

std::string BuiltProgramPath(const std::string& program);
