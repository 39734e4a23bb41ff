#pragma once
// The state byte of a character record (CharaRecord::state) where the story
// asks for it by name.

inline constexpr int CharaStateEmpty = 5;  // the seat is empty: nobody holds it
