#pragma once
// Waiting for the player inside a screen task: the mouse pointer turns busy
// until a go-on input (AnyOptionKey) or the frame limit, then back to the
// arrow. A wait that ends claims the keys (ClaimKeys): the key that ended
// it, or one still held when its time ran out (pressed to end it), is the
// wait's, and the screen after it does not read that press again.

struct SpriteHandle;

// Waits one frame first. With frames 0 it shows the blinking next cursor
// (cursorMode, cursorArgument and anchor as ShowNextCursor takes them) and
// waits for Enter or the left button without limit; otherwise at most
// `frames` frames. Hides the next cursor at the end.
void WaitForKey(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor);
// The same, ended by the caller's own go-on test (1 when this frame brings
// the input) in place of AnyOptionKey (0).
void WaitForKeyBy(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*goOn)());
// As WaitForKey, and also ended at once when `passOn` says the player has
// begun a key meant for the screen behind the wait: that key is left
// unclaimed, for that screen to answer.
void WaitForKeyOrPassOn(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*passOn)());
// The same without the next cursor; every key group counts; frames 0 waits
// without limit.
void WaitKeyOrFrames(int frames);
