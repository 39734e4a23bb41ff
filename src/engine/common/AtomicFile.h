#pragma once
// Whole-file writes that survive a crash or a kill at any instant, and the
// small file calls a set of such writes is built from. Paths are game paths
// (see platform/Files.h). Every call returns 1 on success and 0 on failure.
//
// AtomicReplaceFile writes the whole image to a temporary file in the same
// folder, flushes it to disk, renames it over the old file and flushes the
// folder: a reader sees the old file or the new one, never a mixture.
//
// A temporary is named after its file and the writing process
// ("<file>.<pid>.tmp"), so two processes writing in one folder never take
// each other's; one left by a process that was killed is removed by
// RemoveStrayTemporaries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The file calls of this layer, for fault injection in tests.
enum class FileCall { Open, Write, Flush, Close, Rename, Remove, FolderFlush, SetAside };
enum class FileFault { None, Fail, Short };  // Short: a write that stops halfway
using FileFaultHook = FileFault (*)(FileCall call);
// Installs a hook asked before every file call (nullptr removes it).
void SetFileFaultHook(FileFaultHook hook);

// Flushes to disk (files and folders) since the last reset.
std::uint64_t FileFlushCount();
void ResetFileFlushCount();

// Suffix of AtomicReplaceFile's temporary file.
inline constexpr const char* AtomicTempSuffix = ".tmp";

// Removes, in the folder, the temporaries "<base>.<pid><suffix>" (and the
// older unnumbered "<base><suffix>") of the files named that no running
// process is writing: those of processes that have ended and this process's
// own. 1 when none is left behind.
int RemoveStrayTemporaries(const char* gameFolder, const std::vector<std::string>& bases, const char* suffix);
// The same for one file's temporaries.
int RemoveStrayTemporaries(const char* gamePath, const char* suffix);
// 1 when the process is another one that still runs.
int OtherProcessRuns(long pid);
// When the process started (clock ticks since boot, the 22nd field of
// /proc/<pid>/stat); 0 when it cannot be told. A pid the system gives again
// to a later process comes with another start time.
std::uint64_t ProcessStartTicks(long pid);
// The start time in a /proc/<pid>/stat text; 0 when the text is not one.
std::uint64_t ParseProcessStartTicks(const char* text, std::size_t size);
// OtherProcessRuns, and when `startTicks` is known, the process running
// under that pid is the one that started then (a start time that cannot be
// read counts as the same process).
int OtherProcessRunsSince(long pid, std::uint64_t startTicks);

int AtomicReplaceFile(const char* gamePath, const void* data, std::size_t size);

// AtomicReplaceFile, unless the file already holds exactly these bytes: a
// file written again unchanged costs no flush to disk. A file that cannot
// be read is replaced.
int ReplaceFileIfChanged(const char* gamePath, const void* data, std::size_t size);

// Creates (or truncates) the file, writes the bytes, flushes and closes it.
// The folder is not flushed: a rename that follows makes the file durable.
int WriteFileFlushed(const char* gamePath, const void* data, std::size_t size);
// Renames a file over another in the same folder (no flush).
int RenameGameFile(const char* fromGamePath, const char* toGamePath);
// Removes a file; 1 also when it did not exist.
int RemoveGameFile(const char* gamePath);
// Flushes the folder that holds the file (or folder) named.
int FlushGameFolderOf(const char* gamePath);
// Reads at most `limit` bytes of the file into `out`; 0 when it is missing
// or cannot be read. A caller that needs an exact size passes size + 1.
int ReadGameFile(const char* gamePath, std::vector<std::uint8_t>& out, std::size_t limit);
// Moves a refused file aside to the first free name "<path>.bad", ".bad1",
// ".bad2"...; an earlier kept copy is never replaced.
int SetGameFileAside(const char* gamePath);
// The host names of the entries of a game folder (empty when missing).
std::vector<std::string> ListGameFolder(const char* gameFolder);
