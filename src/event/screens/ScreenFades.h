#pragma once
// The story scenes' fades of the whole picture: out to white, and back in
// from white. Each takes 16 frames; a go-on input skips to its end. Outside
// a task, or when the screen cannot fade, nothing happens.

// Fades the picture out to white and keeps it white (the scene changes its
// sprites behind it) until FadeScreenIn.
void FadeScreenOut();
// Fades the picture in from white and ends the fade.
void FadeScreenIn();
