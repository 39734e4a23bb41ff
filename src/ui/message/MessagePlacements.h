#pragma once
// Where the message window stands: its frame and, for the speech balloons
// over the party panels (kinds 0 to 2), its tail pointing at the speaker.

inline constexpr int MessageKindCount = 8;
inline constexpr int MessageSpeakerCount = 5;

struct MessagePlacement {
  int frameX, frameY;
  int tailX, tailY;
  int tailCell;  // deluxe cell id, -1: no tail
};

// Kinds: 0 above the party panels of the status display's mode 4, 1 above
// those of its mode 3, 2 at the top of the screen (tail pointing up), 3
// centred, 4 centred and higher, 5 to 7 fixed places. `speakerIndex` is the
// speaker's party slot (0 to 4) and matters for kinds 0 to 2 only; a kind or
// speaker outside the table gets kind 3's centred place without a tail.
MessagePlacement MessagePlacements(int kind, int effectiveSize, int speakerIndex);
