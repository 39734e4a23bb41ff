#pragma once
// Faults met in a quest's scripts while the game runs: each is reported once
// on standard error, then play goes on (the line does nothing).

#include <string>

// "Event.dat: event N page P (first|second script) line L: reason"; line 0
// leaves the line out (a fault of the whole script).
std::string FormatScriptFault(int event, int page, bool second, int line, const char* reason);
// Writes the fault to standard error unless the same place was reported
// before; 1 when it was written.
int ReportScriptFault(int event, int page, bool second, int line, const char* reason);
// Forgets what was reported (tests).
void ForgetReportedScriptFaults();
