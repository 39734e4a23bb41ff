#pragma once
// The quest slots and the deck of a scenario dump.
void PrintEvents();
