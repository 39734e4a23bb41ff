/*
 * Keeps the live list of encounter groups, the fixed member slots inside each group, the ally
 * slots copied from the followers, and the saved form of the list. Groups are zeroed heap blocks
 * that the list owns once appended, and lookups walk the list by position. The live list carries
 * its own count beside the PtrList's count, so adding, removing, clearing and committing must keep
 * the two equal. Loading happens in two steps: an image is first decoded into a separate list,
 * then swapped in, so a refused image leaves the live groups as they were.
 */
#include "world/groups/EncounterGroups.h"

#include <cstring>
#include <new>
#include <utility>

#include "world/groups/EncounterRules.h"
#include "world/records/UnitImage.h"
#include "world/state/Party.h"

EncounterGroupList g_EncounterGroups;

EncounterGroup* NewEncounterGroup() {
  auto* group = new (std::nothrow) EncounterGroup;
  if (group != nullptr) std::memset(static_cast<void*>(group), 0, sizeof *group);
  return group;
}

void FreeEncounterGroup(EncounterGroup* group) { delete group; }

void FreeEncounterGroupList(PtrList& list) {
  // Only the items are released during the walk. The nodes must outlive it because the loop still
  // reads node->next, and PtrListClear drops them afterwards.
  for (PtrListNode* node = list.head; node != nullptr; node = node->next)
    FreeEncounterGroup(static_cast<EncounterGroup*>(node->item));
  PtrListClear(list);
}

// Class and level are worked out from where the party stands now, not from the place given; only
// the side and the stored cell use the place. The group starts without members, since its memory
// is zeroed.
int CreateEncounterGroup(const EncounterGroupPlace& place) {
  EncounterGroup* group = NewEncounterGroup();
  if (group == nullptr) return -1;
  group->mapUnitKind = place.kind;
  group->encounterClass = EncounterClass();
  group->level = EncounterLevel();
  group->approach = 0;
  group->side = GroupSideOfParty(place.x, place.y);
  group->x = place.x;
  group->y = place.y;
  group->fieldFlag = 0;
  const int index = AppendEncounterGroup(group);
  // A failed append leaves ownership here, so the group must be released before -1 is returned.
  if (index < 0) FreeEncounterGroup(group);
  return index;
}

int AppendEncounterGroup(EncounterGroup* group) {
  // Read before appending: the old count is the position the new last node gets. With three groups
  // held, the new one is index 3.
  const int index = g_EncounterGroups.list.count;
  if (!PtrListAppend(g_EncounterGroups.list, group)) return -1;
  ++g_EncounterGroups.count;
  return index;
}

// The raw copy duplicates the whole record, members included, so the caller's group can be a local
// variable. If the node cannot be made, the copy is released and the list is unchanged.
int AppendEncounterGroupCopy(PtrList& list, const EncounterGroup& group) {
  EncounterGroup* copy = NewEncounterGroup();
  if (copy == nullptr) return 0;
  std::memcpy(static_cast<void*>(copy), &group, sizeof group);
  if (PtrListAppend(list, copy)) return 1;
  FreeEncounterGroup(copy);
  return 0;
}

namespace {
// Positions are found by walking from the head, so index 2 follows two links. Pointers to nodes
// and groups hold only until that group is removed or the list is cleared or replaced.
PtrListNode* GroupNode(int index) {
  if (index < 0 || index >= g_EncounterGroups.count) return nullptr;
  int i = 0;
  for (PtrListNode* node = g_EncounterGroups.list.head; node != nullptr; node = node->next, ++i)
    if (i == index) return node;
  return nullptr;
}
}  // namespace

int RemoveEncounterGroup(int index) {
  PtrListNode* node = GroupNode(index);
  if (node == nullptr) return 0;
  // The group is freed while its node still exists, because the node is the only way to reach it
  // here; then the node is unlinked and the second count follows.
  FreeEncounterGroup(static_cast<EncounterGroup*>(node->item));
  PtrListRemove(g_EncounterGroups.list, node);
  --g_EncounterGroups.count;
  return 1;
}

void ClearEncounterGroups() {
  FreeEncounterGroupList(g_EncounterGroups.list);
  g_EncounterGroups.count = 0;
  g_EncounterGroups.current = 0;
}

int GetEncounterGroup(int index, EncounterGroup** out) {
  PtrListNode* node = GroupNode(index);
  if (node == nullptr) return 0;
  *out = static_cast<EncounterGroup*>(node->item);
  return 1;
}

int CountEncounterGroups() { return g_EncounterGroups.count; }

// --- members ------------------------------------------------------------------------

namespace {
// Both upper limits matter: the count keeps unused slots out of reach, and GroupMemberMax keeps
// the index inside the array even if the count is larger.
bool MemberIndexValid(const EncounterGroup* group, int index) {
  return group != nullptr && index >= 0 && index < group->memberCount && index < GroupMemberMax;
}
}  // namespace

int AddGroupMember(EncounterGroup* group, const Combatant* unit) {
  if (group == nullptr || unit == nullptr || group->memberCount < 0 || group->memberCount >= GroupMemberMax)
    return -1;
  const int index = group->memberCount;
  std::memcpy(static_cast<void*>(&group->members[index]), unit, sizeof(Combatant));
  ++group->memberCount;
  return index;
}

void GetGroupMember(EncounterGroup* group, int index, Combatant** out) {
  if (MemberIndexValid(group, index)) *out = &group->members[index];
}

void GetGroupMember(const EncounterGroup* group, int index, const Combatant** out) {
  if (MemberIndexValid(group, index)) *out = &group->members[index];
}

// Closes the gap so that members stay contiguous and in order. With four members and index 1,
// slots 2 and 3 move to 1 and 2, slot 3 is zeroed and the count becomes 3. Indices and pointers to
// later members then mean a different unit.
void RemoveGroupMember(EncounterGroup* group, int index) {
  if (!MemberIndexValid(group, index)) return;
  const int held = group->memberCount;
  // A count above the array size is cut to the size first, so the shift and the final zeroing stay
  // within the slots.
  const int count = held > GroupMemberMax ? GroupMemberMax : held;
  for (int i = index; i + 1 < count; ++i)
    std::memcpy(static_cast<void*>(&group->members[i]), &group->members[i + 1], sizeof(Combatant));
  std::memset(static_cast<void*>(&group->members[count - 1]), 0, sizeof(Combatant));
  group->memberCount = count - 1;
}

// Level, class, place and family stay; only the slots and their count are reset.
void ClearGroupMembers(EncounterGroup* group) {
  if (group == nullptr) return;
  std::memset(static_cast<void*>(group->members), 0, sizeof group->members);
  group->memberCount = 0;
}

// --- allies -------------------------------------------------------------------------

int CopyFollowersToAllies() {
  ClearAllyCombatants();
  int n = 0;
  for (PtrListNode* node = g_Followers.list.head; node != nullptr && n < AllyCombatantCount; node = node->next) {
    const auto* entry = static_cast<const FollowerEntry*>(node->item);
    // A follower without a unit takes no ally slot, so the copied allies stand without gaps. They
    // are snapshots: later changes to a follower's unit do not reach them.
    if (entry->unit == nullptr) continue;
    std::memcpy(static_cast<void*>(&g_Followers.allies[n]), entry->unit, sizeof(Combatant));
    ++n;
  }
  return n;
}

void ClearAllyCombatants() { std::memset(static_cast<void*>(g_Followers.allies), 0, sizeof g_Followers.allies); }

void GetAllyCombatant(int index, Combatant** out) {
  if (index >= 0 && index < AllyCombatantCount) *out = &g_Followers.allies[index];
}

// --- the saved image ----------------------------------------------------------------

namespace {

// Where a group's combatants lie in its record.
constexpr std::size_t GroupUnitOffsets[GroupMemberMax] = {
    offsetof(EncounterGroup, members), offsetof(EncounterGroup, members) + sizeof(Combatant),
    offsetof(EncounterGroup, members) + 2 * sizeof(Combatant), offsetof(EncounterGroup, members) + 3 * sizeof(Combatant),
    offsetof(EncounterGroup, members) + 4 * sizeof(Combatant)};

std::size_t GroupImageSize() { return UnitsRecordImageSize(sizeof(EncounterGroup), GroupMemberMax); }

}  // namespace

void WriteEncounterGroupImage(std::vector<std::uint8_t>& out) {
  auto put = [&out](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  // The count written is the number of groups really held.
  const std::int32_t count = g_EncounterGroups.list.count;
  put(&g_EncounterGroups.current, 4);
  put(&count, 4);
  for (PtrListNode* node = g_EncounterGroups.list.head; node != nullptr; node = node->next) {
    // The offset is kept rather than a pointer, because resize may move the buffer. The record is
    // then written directly into the new space.
    const std::size_t at = out.size();
    out.resize(at + GroupImageSize());
    WriteUnitsImage(node->item, sizeof(EncounterGroup), GroupUnitOffsets, out.data() + at);
  }
}

// Nothing live is touched here. On failure the groups decoded so far remain in `out`, whose
// destructor frees them.
bool ReadEncounterGroupImage(ByteReader& in, EncounterGroupImage& out) {
  std::int32_t count;
  // The current index is taken as written, whatever it names: removing a
  // group leaves it as it was (it may then name no group, or the one that
  // moved into its place), and every reader of it asks GetEncounterGroup,
  // which refuses an index without a group.
  if (!in.I32(out.current) || !in.Count(count, GroupImageSize())) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* image = in.Take(GroupImageSize());
    if (image == nullptr) return in.Fail();
    EncounterGroup group;
    ReadUnitsImage(image, sizeof group, GroupUnitOffsets, &group);
    // The member count is checked before the copy is made, since other code uses it to reach into
    // the five slots.
    if (group.memberCount < 0 || group.memberCount > GroupMemberMax || !AppendEncounterGroupCopy(out.groups, group))
      return in.Fail();
  }
  return true;
}

// Swapping only pointers and counts needs no memory, so this step cannot fail halfway. The old
// groups are freed when `image` is destroyed.
void CommitEncounterGroupImage(EncounterGroupImage& image) noexcept {
  PtrList& live = g_EncounterGroups.list;
  std::swap(live.head, image.groups.head);
  std::swap(live.tail, image.groups.tail);
  std::swap(live.count, image.groups.count);
  // The copies were appended without touching this count, so it is taken from the new list.
  g_EncounterGroups.count = live.count;
  g_EncounterGroups.current = image.current;
}
