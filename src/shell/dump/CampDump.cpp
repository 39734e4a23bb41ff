/*
 * Prints parts of the game state to standard output as plain text, each part under a heading in
 * square brackets. PrintCampState covers the party's tactics, the options and the map notes;
 * PrintSlotSummary covers one scenario slot. Both only read the global state.
 */
#include "shell/dump/CampDump.h"

#include <cstdint>
#include <cstdio>

#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"
#include "shell/dump/DumpText.h"
#include "shell/save/ScenarioSlots.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

namespace {

// Reads exactly 8 bytes from slots, so the table passed in must hold at least that many.
void PrintKeyTable(const char* name, const std::uint8_t* slots) {
  std::printf("%s", name);
  for (int i = 0; i < 8; ++i) std::printf(" %d", slots[i]);
  std::printf("\n");
}

}  // namespace

void PrintCampState() {
  std::printf("[tactics]\n");
  for (int s = 0; s < PartySlotCount; ++s) {
    // Unused places and members without a block are left out, so the order numbers printed may
    // have gaps; the heading appears even when nobody is listed.
    const TacticsBlock* b = IsPartySlotUsed(s) ? GetPartyMemberBlock(s) : nullptr;
    if (b == nullptr) continue;
    std::printf("order %d chara %d stance %d protects %d at %d %d\n", s, PartyMember(s), b->stance,
                b->protectedChara, b->column, b->row);
  }
  const GameOptions& o = g_GameHeader.options;
  std::printf("[options]\n");
  std::printf("animation %d, messages %d, battle messages %d, music %d, effects %d\n", o.animationSpeed,
              o.messageSpeed, o.battleMessageSpeed, o.musicOn, o.effectsOn);
  std::printf("control %d, movement %d, cursor %d, world-map tune %d\n", o.controlMode, o.movementSpeed,
              o.mouseSpeed, o.worldMapMusic);
  PrintKeyTable("party keys", o.allOrderSlots);
  PrintKeyTable("unit keys", o.unitOrderSlots);
  std::printf("[notes]\n");
  std::printf("notes %zu, counter %d, current %d\n", g_MapNotes.notes.size(), g_MapNotes.count,
              g_MapNotes.current);
}

void PrintSlotSummary(int slot) {
  std::printf("[slot]\n");
  // The number is checked before the table is indexed: -1 or ScenarioSlotCount gives the "no
  // summary" line.
  const ScenarioSlot* summary = slot >= 0 && slot < ScenarioSlotCount ? &g_ScenarioSlots[slot] : nullptr;
  if (summary == nullptr) {
    std::printf("slot %d has no summary\n", slot);
    return;
  }
  // The name goes through DumpText with its field size; the temporary string lives until printf
  // returns.
  std::printf("slot %d hero %s, level %d, saves %d\n", slot,
              DumpText(summary->heroName, sizeof summary->heroName).c_str(), summary->heroLevel,
              summary->saveCount);
}
