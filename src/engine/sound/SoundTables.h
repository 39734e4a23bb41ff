#pragma once
// The sound tables compiled into the program: the file of every sound
// number and its parameter record. Sound numbers are the edition's own
// (music first, then the 75 effects).

#include <array>

#include "edition/Edition.h"
#include "engine/sound/SoundParamRow.h"

extern const std::array<SoundFileName, SoundCount> SoundFileNames;
extern const std::array<SoundParamRow, SoundCount> SoundParams;
