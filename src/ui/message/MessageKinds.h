#pragma once
// The message window's kinds (where it stands: MessagePlacements) and wait
// modes (how it closes: MessageRequest::waitMode) that more than one screen
// names.

inline constexpr int MessageKindCentred = 3;    // centred, without a tail
inline constexpr int MessageKindNarration = 4;  // centred and higher
inline constexpr int MessageKindPlain = 7;      // at (264, 120): a town keeper's window

inline constexpr int MessageWaitHeld = 0;   // closes at once unless held
inline constexpr int MessageWaitTimed = 1;  // closes after its frames (0: on a key)
