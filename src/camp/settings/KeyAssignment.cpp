/*
 * Walks the keys in order: Offer rebuilds the option string for the current key, and Choose checks
 * an answer against that string, stores it and moves on. The constructor makes the first offer,
 * and an accepted answer makes the next.
 */
#include "camp/settings/KeyAssignment.h"

#include <cstring>

#include "ui/common/KeyString.h"
#include "ui/menu/MenuTypes.h"

void DefaultCommandKeys(std::uint8_t* table, int unitMenu) {
  for (int k = 0; k < CommandKeyCount; ++k)
    table[k] = static_cast<std::uint8_t>(unitMenu ? k + 1 : (k < PartyCommandCount ? k + 1 : 0));
}

KeyAssignment::KeyAssignment(int unitMenu) : unitMenu_(unitMenu ? 1 : 0) { Offer(); }

void KeyAssignment::Offer() {
  offered_[0] = '\0';
  if (done_) return;
  const int commands = unitMenu_ ? UnitCommandCount : PartyCommandCount;
  // With no party command placed yet, key 4 still has 4 keys for 3 commands, so 0 is offered; key
  // 5 has 3 for 3, so 0 is withdrawn.
  int left = 0;
  for (int c = 1; c <= commands; ++c)
    if (!used_[c]) ++left;
  // The keys from this one on must take the commands still left.
  if (!unitMenu_ && CommandKeyCount - key_ > left) KeyStringAdd(offered_, KeyChoiceNone, sizeof offered_);
  for (int c = 1; c <= commands; ++c)
    if (!used_[c]) KeyStringAdd(offered_, c, sizeof offered_);
  KeyStringAdd(offered_, KeyChoiceDefault, sizeof offered_);
}

int KeyAssignment::Choose(int choice) {
  if (done_ || choice < 0 || choice > 9 || !HasOption(offered_, choice)) return 0;
  if (choice == KeyChoiceDefault) {
    DefaultCommandKeys(table_, unitMenu_);
    key_ = CommandKeyCount;
    done_ = true;
    Offer();
    return 1;
  }
  table_[key_] = static_cast<std::uint8_t>(choice);
  if (choice != KeyChoiceNone) used_[choice] = true;
  ++key_;
  // Once the three party commands are placed the questions stop early, and the keys not reached
  // keep the 0 that table_ started with.
  int assigned = 0;
  for (int c = 1; c <= PartyCommandCount; ++c)
    if (used_[c]) ++assigned;
  if (key_ >= CommandKeyCount || (!unitMenu_ && assigned == PartyCommandCount)) {
    key_ = CommandKeyCount;
    done_ = true;
  }
  Offer();
  return 1;
}
