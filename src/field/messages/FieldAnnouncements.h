#pragma once
// What the party says on the field: each line in the speaker's speech style
// over his panel, waiting as the message speed says; a member who does not
// talk shows the line's symbol instead, where it has one. Where a line has
// variants one is drawn at random. A speaker of -1 (nobody able) says
// nothing.

// Places found: 0 town, 1 labyrinth, 2 cave, 3 ruins, 4 tower.
void AnnouncePlaceFound(int slot, int kind);
// Direction 0 west, 1 north, 2 east, 3 south.
void AnnounceUnitNearby(int slot, int direction);
void AnnouncePit(int slot);
void AnnounceTrap(int slot);
void AnnounceLabyrinthEntrance(int slot);
void AnnounceChest(int slot);
void AnnouncePitFall(int slot);
void AnnounceHoleDescent(int slot, int calm);
void AnnounceTrapSprung(int slot);
// Kind 0 arrows, 1 poisoned arrows, 2 alarm, 3 explosive, 4 poison gas.
void AnnounceTrapKind(int slot, int kind);
void AnnounceNoHarm(int slot);
void AnnounceWarpEntered(int slot);
void AnnounceWarpGood(int slot);
void AnnounceWarpWrong(int slot);
void AnnounceWarpOnward(int slot);
void AnnounceWarpBack(int slot);
void AnnounceChestEnemy(int slot);
void AnnounceWallFell(int slot, int pathFlag);
void AnnounceCampAmbush(int slot);
void AnnounceAmbush(int slot);
void AnnounceEnemy(int slot);
void AnnounceEnemyAgain(int slot, int memberCount);
void AnnounceChaser(int slot);
void AnnounceMeeting(int slot);
void AnnounceWakeUp(int slot);
void AnnounceLeaving(int slot);
void AnnounceLeavingBecause(int slot, const char* name);
void AnnounceInvite(int slot, const char* name);
void AnnounceAgree(int slot);
void AnnounceRefuse(int slot);

// Shown in the field caption when the falcon brings a letter.
inline constexpr const char* BirdLetterLine = "ファルコンから手紙を受け取った。";

// The narrations of the rainbow bridge (the tear) and of the appearing town
// gate (the gem): the opening line with the hero's name, then the closing
// line.
void NarrateTearOpening();
void NarrateTearClosing();
void NarrateGemOpening();
void NarrateGemClosing();

// The lines, for tests: the variants of an announcement with a fixed text.
struct AnnouncementLines {
  const char* lines[4];
  int count;
  const char* symbol;  // null: a member who does not talk says the line
};
