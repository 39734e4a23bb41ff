#pragma once
// The game folder's files. Paths in the game are Windows paths relative to
// the working folder (".\\Data_p\\Chara.dat", "save_p\\Orv0101c"): they are
// mapped here to the host's paths: '\' becomes '/', doubled separators
// collapse, "." components drop, and each component is matched
// case-insensitively against what exists, so "item.dat" finds "ITEM.DAT".
// ".." components are refused: game paths never leave the game folder.

#include <cstdint>
#include <string>

namespace plat {

// Maps a game path to a host path. Components that exist are spelled as they
// exist on disk; the rest keep the game's spelling (for files about to be
// created). Returns an empty string for a path that is refused.
std::string ResolveGamePath(const char* gamePath);

// The game path of the save folder this process holds (see
// AcquireSaveFolderLock); null when it holds none.
const char* HeldSaveFolderGamePath();
// The held save folder as a path that reaches that very folder whatever its
// name leads to now (the system's name of the held descriptor); empty when
// none is held, the one held was removed, or the system offers no such
// path. A file of the save folder resolves through it (ResolveGamePath), so
// that a name swapped after a save's check still leads no write elsewhere.
std::string HeldSaveFolderWay();

bool GameFileExists(const char* gamePath);
bool GameFolderExists(const char* gamePath);
// The working folder as an absolute host path (game paths are relative to it).
std::string WorkingFolder();
// Creates the folder (and its parents) when missing; true when it exists after.
bool CreateGameFolder(const char* gamePath);

// A write past the process's file-size limit (ulimit -f) then fails with
// EFBIG, told as any failed write, instead of ending the program by the
// signal SIGXFSZ with nothing said. Called once as a program starts.
void FailWritesPastTheFileSizeLimit();

}  // namespace plat

namespace plat {

// Runs `write` with the standard output sent to the host file `hostPath`
// (created or replaced), then puts the standard output back. False, with
// `write` not run, when the file cannot be opened. Used by test instruments
// that reuse the printers of the developer tools.
bool WriteStandardOutputTo(const std::string& hostPath, void (*write)());

}  // namespace plat
