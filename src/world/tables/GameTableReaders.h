#pragma once
// The static data tables as the table loader and the world rules use them:
// each table's block and count, and its allocation, reader, release and
// row lookup.

#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/RandomMessage.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"
