#pragma once
// What the world model uses of its own parts that are not built yet (the
// roster, items, keys and letters). Each stands in as a hook that does
// nothing (and draws nothing) until its part lands and takes the name over;
// the new-game steps of those parts stand in WorldHooks.cpp.

#include <cstdint>

// --- Letters ----------------------------------------------------------------------
// The letter hooks of the clock (arrivals and deliveries), each with n.
void LetterArrivalsHook(std::uint32_t n);
void LetterDeliveriesHook(std::uint32_t n);
