#pragma once
// The fixed template lists of wandering encounters: the characters who
// joined later (ids 24-31) met by background, and the roaming kinds that
// talk instead of fighting.

#include <cstdint>
#include <span>

inline constexpr int WanderingBackgroundCount = 8;
// Template numbers a character of ids 24-31 may have to be met on a
// background (0-7).
std::span<const std::uint16_t> WanderingTemplatesOf(int background);
// 1 when the template number is a roaming kind that talks.
int IsTalkingRoamingKind(int templateNumber);
std::span<const std::uint16_t> TalkingRoamingKinds();
