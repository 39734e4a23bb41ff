#pragma once
// The sounds playing, as the sound system holds them.

// [sounds]: every sound that has not ended, in the order started: its
// number, the key it was started with and whether it plays as music or as
// an effect. Nothing is listed while no sound system is published.
void PrintSounds();
