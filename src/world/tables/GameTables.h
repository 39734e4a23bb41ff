#pragma once
// Loading and freeing the static data tables: allocated and read at start-up
// and at every full reset, freed at exit and at every full reset.

#include <cstdint>
#include <string>
#include <vector>

#include "world/tables/GameTableReaders.h"

// Allocates and reads every table; returns the result of reading Event.dat.
int LoadGameTables();
// The table files the last LoadGameTables could not read whole.
struct TableFileProblems {
  std::vector<std::string> missing;  // not in the data folder
  std::vector<std::string> damaged;  // there, but short or malformed
  bool Any() const { return !missing.empty() || !damaged.empty(); }
};
const TableFileProblems& TableFilesNotRead();
// One line for the user about the last load's problems: which folder was
// looked for (and in which working folder), which files are missing, a
// folder that holds the other edition's data, and where a sample folder comes
// from. Empty when every table was read.
std::string DescribeTableProblems();
// The data folder is missing or holds the other edition's data: the line of
// DescribeTableProblems says all there is to say.
bool DataFolderMissingOrForeign();
// The line of the same form for other files of the game: "game data
// incomplete in <working folder>[/<folder>]:<what>" and where a sample
// folder comes from.
std::string IncompleteDataLine(const std::string& folder, const std::string& what);
// " missing A, B; short or damaged C" (a part without names left out).
std::string MissingOrDamaged(const std::vector<std::string>& missing, const std::vector<std::string>& damaged);
// A game folder path (".\\Data_p\\") as the lines name it ("Data_p").
std::string GameFolderName(const char* gameFolder);
// Frees the scenario and every table.
void FreeGameTables();

// The 72 bytes of template record n, or null when there is no such record.
const std::uint8_t* GetCharaTemplateBytes(int n);

