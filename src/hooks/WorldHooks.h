#pragma once
// What the world model uses of its own parts that are not built yet (the
// roster, items, keys and letters). Each stands in as a hook that does
// nothing (and draws nothing) until its part lands and takes the name over;
// the new-game steps of those parts stand in WorldHooks.cpp.

#include <cstdint>

// Frees worlds, dungeons, towns, keys, items and letters of the scenario.
void FreeScenarioHeapHook();

// --- Item instances -------------------------------------------------------------
// Kind and table number of the instance with that serial; 0 when none.
int FindItemInstance(std::int32_t serial, std::uint8_t* kind, std::uint16_t* tableNumber);
// 1 when an instance of that kind and table number exists.
int ItemInstanceExists(int kind, int tableNumber);
// Returns an item taken from a character to the stock of a town.
void ReturnItemToTownStock(std::int32_t serial);
// The state byte of the instance with that serial in *state; 0 when none.
int GetItemInstanceState(std::int32_t serial, std::uint8_t* state);
// 1 when an item the party holds (carried, equipped or in the belongings) is
// in that state.
int PartyHoldsItemInState(int state);

// --- Letters ----------------------------------------------------------------------
// The letter hooks of the clock (arrivals and deliveries), each with n.
void LetterArrivalsHook(std::uint32_t n);
void LetterDeliveriesHook(std::uint32_t n);
// 1 when character id sent a letter still waiting in the delivery list or the
// arrival list.
int IsLetterInTransitFrom(int id);

// What the item and letter stand-ins answer until those parts land (tests
// set them): one instance (serial, state), a state the party's belongings
// hold (-1 none) and a character with a letter under way (-1 none).
struct WorldHookAnswers {
  std::int32_t instanceSerial = -1;
  std::uint8_t instanceState = 0;
  int partyItemState = -1;
  int letterSender = -1;
};
extern WorldHookAnswers g_WorldHookAnswers;
