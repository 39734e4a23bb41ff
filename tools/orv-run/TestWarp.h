#pragma once
// A test instrument of orv-run-test-<edition>: puts the party somewhere else
// at the field's next step, as an arrival there (location change, visited and
// discovered flags, the arrival trigger, the step checks of the target cell).
// Only headless test scripts ask for it; the program hands TakeTestWarp to the
// field step as its TestWarpTaker.

enum class TestWarpPlace { World, Town, Dungeon };

struct TestWarp {
  TestWarpPlace place = TestWarpPlace::World;
  int index = 0;  // town or dungeon
  int floor = 0;  // dungeon floor
  int x = 0;
  int y = 0;
};

// Checks the target against the scenario and queues it for the next step.
// False, with the reason in `why`, when the target does not exist or the
// cell lies off its map; nothing is queued then.
bool RequestTestWarp(const TestWarp& warp, const char** why);
// The field step's TestWarpTaker: carries out the queued warp as this step's
// location change. True when it did.
bool TakeTestWarp();
