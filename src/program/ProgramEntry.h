#pragma once
// The program: start-up, the frame loop at 60 frames a second, shutdown.
// Returns the exit code: -1 when the window or the single-instance lock
// cannot be had, else the quit message's code.
int RunProgram();
