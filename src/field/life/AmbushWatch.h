#pragma once
// Who is awake when an ambush falls on the sleeping party: the field, the
// battle test start and the battle driver start an ambush the same way.

// The party slot that keeps watch (the best insight among the members able
// to speak), or NoAwakeSlot when nobody can.
int AmbushAwakeSlot();
