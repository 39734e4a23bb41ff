#pragma once
// The world half of orv-scenario: a readable summary of every generated
// world with its regions and sites, and a PNG map of each.

#include <cstdio>
#include <string>

void PrintWorlds();
// Writes world0.png (and world1.png in the deluxe edition) into dir;
// false with a message on stderr when a file cannot be written.
bool WriteWorldMaps(const std::string& dir);
