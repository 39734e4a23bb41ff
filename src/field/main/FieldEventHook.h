#pragma once
// The event step hook of the after-move sequence (main world only): after a
// step the quests update their moving towns, refill and roll their starts,
// then the step trigger is offered; a page that took a trigger (this one or
// the arrival's) runs while the field waits with its view hidden.
void FieldEventStepHook();
