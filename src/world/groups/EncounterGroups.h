#pragma once
// The list of encounter groups in the game state, the members of a group and
// the six ally combatants. Indices are positions in the list: removing a
// group shifts the later ones down; the current index is not adjusted.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/groups/EncounterGroup.h"
#include "engine/common/PtrList.h"
#include "world/records/ByteCursor.h"

struct EncounterGroupList {
  PtrList list;              // of heap EncounterGroups, in creation order
  std::int32_t count = 0;
  std::int32_t current = 0;  // the group being met or fought
};
extern EncounterGroupList g_EncounterGroups;

struct EncounterGroupPlace {
  std::int32_t kind;
  std::int32_t x;
  std::int32_t y;
};

// --- the list -----------------------------------------------------------------------
// Makes a zeroed group at the place and appends it; returns its index, or -1
// when no memory is left.
int CreateEncounterGroup(const EncounterGroupPlace& place);
// Appends a heap group made by NewEncounterGroup; returns its index (-1 when
// the node cannot be made; the group is then still the caller's).
int AppendEncounterGroup(EncounterGroup* group);
// Appends a heap copy to `list` without touching any count; 0 when out of memory.
int AppendEncounterGroupCopy(PtrList& list, const EncounterGroup& group);
// 1 when a group was removed; 0 when the index is not below the count.
int RemoveEncounterGroup(int index);
void ClearEncounterGroups();
int GetEncounterGroup(int index, EncounterGroup** out);
// Group `index`, null when there is none.
inline EncounterGroup* EncounterGroupAt(int index) {
  EncounterGroup* g = nullptr;
  return GetEncounterGroup(index, &g) ? g : nullptr;
}
int CountEncounterGroups();

// Zeroed heap group (null when out of memory) and its release.
EncounterGroup* NewEncounterGroup();
void FreeEncounterGroup(EncounterGroup* group);
// Frees the groups a list holds and empties it.
void FreeEncounterGroupList(PtrList& list);

// --- members ------------------------------------------------------------------------
// Copies the unit into the next member slot; returns its index, or -1 when
// five are present.
int AddGroupMember(EncounterGroup* group, const Combatant* unit);
// Stores the member's address when the index is below the count, else
// leaves out untouched.
void GetGroupMember(EncounterGroup* group, int index, Combatant** out);
void GetGroupMember(const EncounterGroup* group, int index, const Combatant** out);
void RemoveGroupMember(EncounterGroup* group, int index);
void ClearGroupMembers(EncounterGroup* group);

// --- allies -------------------------------------------------------------------------
// Zeroes the allies, then copies the first six followers' records; returns
// the number copied.
int CopyFollowersToAllies();
void ClearAllyCombatants();
void GetAllyCombatant(int index, Combatant** out);

// --- the saved image ----------------------------------------------------------------
// The image is the current index, the count and the groups, raw.
void WriteEncounterGroupImage(std::vector<std::uint8_t>& out);
// A decoded image, not yet live.
struct EncounterGroupImage {
  std::int32_t current = 0;
  PtrList groups;  // of heap EncounterGroups
  EncounterGroupImage() = default;
  EncounterGroupImage(const EncounterGroupImage&) = delete;
  EncounterGroupImage& operator=(const EncounterGroupImage&) = delete;
  ~EncounterGroupImage() { FreeEncounterGroupList(groups); }
};
// Reads an image at the reader's position into `out` (which must be empty).
// Refused (false, the reader failed) when the count is negative or larger
// than the bytes left hold, or when a member count is outside 0-5. The
// current index is read as it stands, also one that names no group.
bool ReadEncounterGroupImage(ByteReader& in, EncounterGroupImage& out);
// Makes a read image the live list; the old groups go into `image`.
void CommitEncounterGroupImage(EncounterGroupImage& image) noexcept;
