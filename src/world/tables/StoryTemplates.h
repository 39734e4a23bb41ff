#pragma once
// Character templates the story speaks as without a character of its own.

// The court: who speaks in the audience hall, and in the story when no
// member of the royal family is there to.
inline constexpr int CourtTemplate = 248;
