#pragma once
// What reading a letter moves on: the event waiting for that letter and a
// special quest waiting for it.

#include <cstdint>

// Run after a letter was read (or thrown away) on the camp's letters screen.
// 1 when an event took the letter: the caller leaves its screen and waits in
// EventCommandsIdle while the event's page runs.
int LetterReadHooks(std::int32_t serial);
