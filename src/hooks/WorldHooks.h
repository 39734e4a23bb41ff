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

// --- Letters ----------------------------------------------------------------------
// The letter hooks of the clock (arrivals and deliveries), each with n.
void LetterArrivalsHook(std::uint32_t n);
void LetterDeliveriesHook(std::uint32_t n);
