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
// Frees the scenario and every table.
void FreeGameTables();

// The 72 bytes of template record n, or null when there is no such record.
const std::uint8_t* GetCharaTemplateBytes(int n);

