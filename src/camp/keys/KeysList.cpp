/*
 * Shows the held keys and the lock ahead as one list, and later speaks a hint about the entry
 * chosen. Both halves are separate tasks joined by the ScreenTaskBlock: KeysListTask writes
 * KeysChoice, and KeyLockHintTask reads it. Keys and locks share one number range, with locks
 * moved up by LockEntryBase, so a single integer tells both the kind and the number.
 */
#include "camp/keys/KeysList.h"

#include <cstdio>
#include <string>
#include <vector>

#include "camp/pages/PagedTextMenu.h"
#include "camp/screen/CampTitle.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "field/effects/FieldEffects.h"
#include "ui/SpeechStyle.h"
#include "ui/message/MessageWindow.h"
#include "world/keys/KeyTable.h"
#include "world/lists/ItemLists.h"

namespace {

constexpr int HintMessageKind = 1;
constexpr int UnknownNameRoom = 32;

// Outside a dungeon no lock is looked for and `lock` is left unchanged.
int LockHere(int* lock) {
  if (LocationKind != LocationDungeon) return 0;
  return LockAheadNumber(lock);
}

}  // namespace

// Adds 2 for a lock and 1 for held keys, so the result also indexes KeysTitleTexts.
int KeysListMode() {
  int lock = 0;
  const int keys = BeginHeldKeys() > 0 ? 1 : 0;
  return (LockHere(&lock) ? 2 : 0) + keys;
}

std::vector<int> KeysListEntries(bool withLock) {
  int lock = 0;
  // Lock 7 becomes entry 1007; -1 means no extra entry. The count and the fill below must get the
  // same value, or the buffer would not match.
  const int extra = withLock && LockHere(&lock) ? LockEntryBase + lock : -1;
  const int count = KeyListCount(extra);
  std::vector<std::int16_t> ids(static_cast<std::size_t>(count));
  FillKeyList(ids.data(), count, extra);
  return std::vector<int>(ids.begin(), ids.end());
}

// A name that cannot be found is shown as "？？", still followed by the word for key or lock.
void KeysEntryText(int entry, char* out, int size) {
  char name[UnknownNameRoom] = {};
  const bool isLock = entry >= LockEntryBase;
  const int found = isLock ? LockKeyName(entry - LockEntryBase, name) : GetKeyName(entry, name);
  std::snprintf(out, static_cast<std::size_t>(size), "%s%s", found ? name : "？？", isLock ? "の錠" : "の鍵");
}

void KeysListTask(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  const int mode = KeysListMode();
  SetCampTitle(CampTitleCell, KeysTitleTexts[mode & 3]);
  const std::vector<int> entries = KeysListEntries(true);
  std::vector<std::string> texts;
  for (int e : entries) {
    char text[64];
    KeysEntryText(e, text, sizeof text);
    texts.emplace_back(text);
  }
  int page = 0;
  // One text was made for each entry in the same order, so the index returned also selects the
  // entry.
  const int index = ChoosePagedText(texts, KeysRowX, &page, true);
  ClearPagedTextMenu();
  // A negative index, when nothing was chosen, is stored as -1, which the hint task answers with
  // NoTargetText.
  if (block != nullptr) block->KeysChoice = index >= 0 ? entries[static_cast<std::size_t>(index)] : -1;
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}

int StartKeysList(ScreenTaskBlock* block) { return StartScreenTask(KeysListTask, block); }

void KeyLockHintTask(std::uintptr_t argument) {
  const auto* block = reinterpret_cast<const ScreenTaskBlock*>(argument);
  if (block == nullptr) return;
  const int choice = block->KeysChoice;
  std::string text;
  // Must be tested first, because -1 is also below LockEntryBase and would be taken for a key.
  if (choice == -1) text = NoTargetText;
  else if (choice < LockEntryBase) text = KeyLockHint(choice);
  else text = LockKeyHint(choice - LockEntryBase);
  if (text.empty()) return;
  const char* line = ExpandSpeechForMember(block->ResultArg, text.c_str());
  if (line == nullptr) return;
  // Copied before the expansion is freed, because the message is still to be shown.
  const std::string spoken = line;
  FreeSpeechText();
  ShowMessageWait(HintMessageKind, block->ResultArg, spoken.c_str());
}

int StartKeyLockHint(ScreenTaskBlock* block) { return StartScreenTask(KeyLockHintTask, block); }
