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
// 1 when character id sent a letter still waiting in the delivery list or the
// arrival list.
int IsLetterInTransitFrom(int id);

// What the letter stand-in answers until the letters land (tests set it):
// a character with a letter under way (-1 none).
struct WorldHookAnswers {
  int letterSender = -1;
};
extern WorldHookAnswers g_WorldHookAnswers;
