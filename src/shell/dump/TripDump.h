#pragma once
// The summoning and the trip to the second world as the game reads them.

// [trip]: whether the summoning is pending, the trip state and the return
// town, cell and facing as the game reads them (impossible saved values
// read as it reads them), whether the sage stands in the town the party is
// in, the departure party, and whether the checkpoint save exists. The
// standard edition has neither summoning nor trip.
void PrintTrip();
