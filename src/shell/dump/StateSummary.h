#pragma once
// The readable summary of the running scenario, printed on the standard
// output (orv-scenario's dump, a headless run's test dump).

#include <string_view>

// A code page 932 text in UTF-8, one line per CR LF, markers as they stand.
void PrintStoryLines(std::string_view cp932);
void PrintHeader();
void PrintCalendar();
void PrintParty();
// One hash per part of a save of the running records: equal after a save
// and a load of the slot.
void PrintPartHashes();
void PrintHashes();
// The slot's prologue file as the prologue scene reads it.
void PrintPrologue();
// The ending as the scenario stands now. It draws and may set a story flag,
// so it comes after everything else is printed. The epilogues follow it.
void PrintEnding();
// The character epilogues; they draw and settle the story states.
void PrintEpilogues();
// Where the party stands: the scene and location words and the positions.
void PrintLocation();
// The summary of a game in play: everything above but the story texts, with
// the location, the quest slots and the party's gold.
void PrintPlaySummary();
