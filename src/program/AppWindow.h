#pragma once
// The program's window and its single-instance lock.

#include <string>

#include "platform/Platform.h"

// 1 when the window was created and the single-instance lock newly taken; 0
// when another instance holds the lock or the window cannot be made.
int CreateAppWindow(const char* className, const char* title);
void CloseAppWindow();
void ShowAppWindow();
// Posts the destroy message to the main window.
void PostDestroyMessage();
// The window procedure: every message taken by the frame loop comes here.
void MainWindowProc(const plat::Event& message);
// Carries out a test command of a headless input script (the script's line
// after "test"). Null in the programs, which carry no test commands: such a
// line is said on the standard error and changes nothing. orv-run's program
// with the test instruments (orv-run-test-<edition>) sets it before
// RunProgram().
extern void (*TestCommandRunner)(const std::string& line);
