#pragma once
// A sprite in a slot that several screens draw into (the menus' rows, the
// list columns, the item detail, the next cursor): each screen makes it when
// the slot is empty and draws into it when it is not. The task that made it
// holds it: should that task be killed, the sprite is destroyed, unless the
// slot has been emptied or made again since; a task that returns leaves it to
// the screens' own calls, as it left it. One made outside a task has no
// holder and stays until its slot is emptied.

struct SpriteHandle;

// Makes the sprite in *slot (a place that outlives the task: a static slot),
// held by the running task. Returns 1, or 0 when no sprite could be made.
int CreateHeldSprite(SpriteHandle** slot);
