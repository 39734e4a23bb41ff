// Services the world model reaches into that other parts provide. Until
// they land, each stands in with "nothing there".

#include "hooks/WorldHooks.h"
#include "world/tables/GameTableReaders.h"

void FreeScenarioHeapHook() {}
void ClearMapNotes() {}
int FindItemInstance(std::int32_t, std::uint8_t*, std::uint16_t*) { return 0; }
int ItemInstanceExists(int, int) { return 0; }
void ReturnItemToTownStock(std::int32_t) {}
int SpecialQuestReservedChara() { return 0xffff; }
void SpecialQuestTakeBackItem(int) {}
void SpecialQuestCheckWeapon(UnitRecord*) {}
void MarkCharacterSeen(int, int) {}
void LetterArrivalsHook(std::uint32_t) {}
void LetterDeliveriesHook(std::uint32_t) {}
