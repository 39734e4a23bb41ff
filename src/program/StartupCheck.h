#pragma once
// What the program says at start-up about the files it runs on. The game
// runs on without any of them (a missing text stays empty, a missing bitmap
// or sound is not shown or heard), so nothing stops it; but nothing missing
// goes unsaid: one line on standard error for the tables and data files of
// each folder, one for missing folders, one summary each for the bitmaps
// and the sounds.

#include <string>
#include <vector>

// The lines, empty when everything is there. Call after LoadGameTables,
// whose problems the data folder's line includes.
std::vector<std::string> StartupProblems();
// Writes each line through the platform's problem report.
void ReportStartupProblems();
