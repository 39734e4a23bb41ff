#pragma once
// The keys-and-locks list the camp shows after the key-and-lock hint item,
// and the hint the chosen member then says in the field.

#include <vector>

#include "camp/screen/ScreenTaskBlock.h"

// Entries are key numbers, or this base plus a lock number.
inline constexpr int LockEntryBase = 1000;
// Where the rows of a keys list stand (the camp's list and the belongings' keys view).
inline constexpr int KeysRowX = 378;

// 0 no key held and not at a lock, 1 keys held, 2 at a lock without keys,
// 3 at a lock with keys.
int KeysListMode();
// The list's entries: the held keys in the key list's order, then, with
// `withLock`, the lock the party stands at when there is one.
std::vector<int> KeysListEntries(bool withLock);
// The text of an entry's row: "<name>の鍵" or "<name>の錠".
void KeysEntryText(int entry, char* out, int size);

// Starts the list; it writes the chosen entry (or -1) to KeysChoice.
int StartKeysList(ScreenTaskBlock* block);
void KeysListTask(std::uintptr_t block);

// Starts the hint: the member of party slot ResultArg says where the
// counterpart of KeysChoice lies (or that there is nothing to tell of).
int StartKeyLockHint(ScreenTaskBlock* block);
void KeyLockHintTask(std::uintptr_t block);

inline constexpr const char* KeysTitleTexts[4] = {"", "鍵", "錠", "鍵・錠"};
