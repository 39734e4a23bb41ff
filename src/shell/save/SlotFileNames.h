#pragma once
// Names of the save folder's files: every slot file is the prefix "orv1",
// the slot number in two digits and the part suffix ("orv10305c": slot 3,
// part 05c; a checkpoint of slot 3 uses 53).

#include <string>

inline constexpr const char* SlotFilePrefix = "orv1";

// "orv1" + two digits + suffix; empty for a slot number no operation accepts.
std::string SlotPartName(int slot, const char* suffix);
// The path of a file of the edition's save folder.
std::string SaveFolderPath(const std::string& name);
// The path of the slot's part file (SlotPartName in the save folder).
inline std::string SlotPartPath(int slot, const char* suffix) { return SaveFolderPath(SlotPartName(slot, suffix)); }

// 1 when the folder holds a file of that name (letter case aside).
int FileExistsInDir(const char* folder, const char* name);
// 1 when the folder exists.
int FolderExists(const char* folder);

// Why a file of the save folder cannot be read whole: "is missing", "is a
// folder, not a file", "is a link to a device, not a file", "cannot be
// read: <the system's reason>"; empty when it is a file that opens. `there`
// says whether anything stands under the name (a link that leads nowhere
// included).
struct SaveFileState {
  bool there = false;
  std::string fault;
};
SaveFileState CheckSaveFile(const std::string& gamePath);

// What keeps the game from using the save folder. A folder that does not
// exist yet is usable: the first save makes it.
enum class SaveFolderFault { None, NotAFolder, Unreadable, Unwritable };
struct SaveFolderState {
  SaveFolderFault fault = SaveFolderFault::None;
  int error = 0;  // the system's error number (Unreadable, Unwritable)
};
SaveFolderState CheckSaveFolder();
// "the save folder save_p\ is a file, not a folder" and the like, with the
// system's reason; empty for a usable folder.
std::string SaveFolderProblem(const SaveFolderState& state);
// Why this copy may not write into the save folder: another running copy
// of the game holds it (a link has led there), or its name no longer leads
// to the folder this copy holds (renamed, and another folder or a link put
// in its place); empty when it may. The game locks its save folder here
// when it found none to lock at start, before the first file goes into it.
// `error`: EWOULDBLOCK when another copy holds the folder the name leads
// to, else ESTALE.
std::string SaveFolderTakenProblem(int* error);
