#pragma once
// One concrete thing of a scenario (a sword in a shop, a scroll on a floor,
// a key, a potion in the bag). The registry holds every instance; save part
// 09 stores the records byte for byte, so this is also the stored layout.

#include <bit>
#include <cstddef>
#include <cstdint>

// Kinds: 1 weapon (weapon classes 0-19), 2-4 the equipment of weapon classes
// 20, 21, 22; 5 scroll and 6 item (item.dat rows with and without the scroll
// flag); 7 key (the table number is a key id).
inline constexpr int ItemKindWeapon = 1;
inline constexpr int ItemKindClass20 = 2;
inline constexpr int ItemKindClass21 = 3;
inline constexpr int ItemKindClass22 = 4;
inline constexpr int ItemKindScroll = 5;
inline constexpr int ItemKindItem = 6;
inline constexpr int ItemKindKey = 7;
// What ItemSlotKind answers for a serial that is not registered.
inline constexpr int ItemKindNone = 255;

// States.
inline constexpr int ItemStateUsedUp = 0;
inline constexpr int ItemStateReady = 16;   // scroll ready to use
inline constexpr int ItemStateSealed = 17;  // sealed scroll
inline constexpr int ItemStateEquipment = 32;
inline constexpr int ItemStateItem = 48;
inline constexpr int ItemStateKey = 64;

inline constexpr std::int32_t NoItem = -1;

#pragma pack(push, 1)
struct ItemInstance {
  std::int32_t serial;
  std::uint8_t kind;
  std::uint16_t tableNumber;
  std::uint8_t state;
  std::int32_t hasUses;  // 1 when created with a use count
  std::uint8_t usesLeft;
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "item records are stored as laid out");
inline constexpr std::size_t ItemInstanceSize = 13;
static_assert(sizeof(ItemInstance) == ItemInstanceSize);
static_assert(offsetof(ItemInstance, serial) == 0);
static_assert(offsetof(ItemInstance, kind) == 4);
static_assert(offsetof(ItemInstance, tableNumber) == 5);
static_assert(offsetof(ItemInstance, state) == 7);
static_assert(offsetof(ItemInstance, hasUses) == 8);
static_assert(offsetof(ItemInstance, usesLeft) == 12);
