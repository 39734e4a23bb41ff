#pragma once
// Picking a new key table for one of the battle's two command menus, key
// by key from ① to ⑧: each command goes to one key only, "初期設定"
// gives the default table at any point. The single-unit menu gives every
// key one of its eight commands; the whole-party menu gives its three
// commands to keys of the player's choice and "設定しない" (0) to the others,
// withdrawing "設定しない" once the keys left are as many as the commands
// left. Whatever the player picks, the table made is a valid one.

#include <cstdint>

inline constexpr int CommandKeyCount = 8;
inline constexpr int UnitCommandCount = 8;
inline constexpr int PartyCommandCount = 3;
inline constexpr int KeyChoiceNone = 0;     // "設定しない" (whole-party menu)
inline constexpr int KeyChoiceDefault = 9;  // "初期設定"

class KeyAssignment {
 public:
  // unitMenu 1: the single-unit menu, 0: the whole-party menu.
  explicit KeyAssignment(int unitMenu);
  // The key being asked for (0-7); CommandKeyCount once done.
  int Key() const { return key_; }
  bool Done() const { return done_; }
  // The option string of the question for the current key.
  const char* Offered() const { return offered_; }
  // Takes the answer for the current key; an answer not offered is ignored
  // (returns 0), else 1.
  int Choose(int choice);
  const std::uint8_t* Table() const { return table_; }

 private:
  void Offer();
  int unitMenu_;
  int key_ = 0;
  bool done_ = false;
  std::uint8_t table_[CommandKeyCount] = {};
  bool used_[UnitCommandCount + 1] = {};
  char offered_[13] = {};
};

// The default tables: 1-8, and 1, 2, 3 with the other keys empty.
void DefaultCommandKeys(std::uint8_t* table, int unitMenu);
