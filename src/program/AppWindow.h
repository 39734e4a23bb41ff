#pragma once
// The program's window and its single-instance lock.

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
