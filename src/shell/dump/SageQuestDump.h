#pragma once
// The special quest as the game reads it.

// The quest line: type, active and done bytes, and the sage's cell.
void PrintSpecialQuestLine();
// [special quest]: the quest line, the header's finished word and each
// quest's own words (bearers, spirit calls and spirits won, the scythe's
// battle counter, the dragon stones found; deluxe the fairy stage).
void PrintSpecialQuest();
