#pragma once
// The static data tables as the table loader and the world rules use them:
// each table's block and count, and its allocation, reader, release and
// row lookup.

#include "world/CharaTemplate.h"
#include "world/EncounterTable.h"
#include "world/EventTable.h"
#include "world/ItemTable.h"
#include "world/RandomMessage.h"
#include "world/TableRowTests.h"
#include "world/WeaponTable.h"
