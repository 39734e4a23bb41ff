#pragma once
// Internal to the platform layer: whether a window's OpenGL could reach a
// graphics processor at all, asked before any OpenGL library is loaded (a
// software driver costs about a second of loading and compiling to find
// out otherwise).

namespace plat {

// On the X server of $DISPLAY: Mesa draws on the hardware only through the
// server's DRI3 or DRI2 extension, NVIDIA's driver through its own GLX. True
// when the server cannot be asked (the renderer then finds out itself).
bool XServerMayDrawOnGpu();

}  // namespace plat
