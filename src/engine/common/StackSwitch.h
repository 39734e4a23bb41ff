#pragma once
// The bare stack switch under the task scheduler. A switch saves the
// callee-saved registers and the floating-point control words on the stack
// it leaves, stores that stack's pointer and continues on the other stack
// where its own switch left off. The signal mask is not touched: tasks never
// change it, and saving it costs a system call per switch.
//
// On x86-64 this is a few instructions of assembly; elsewhere it falls back
// to ucontext (which does save the mask).

#include <cstddef>

#if defined(__x86_64__) && !defined(ORV_UCONTEXT_SWITCH)
#define ORV_FAST_STACK_SWITCH 1
#else
#define ORV_FAST_STACK_SWITCH 0
#endif

#if ORV_FAST_STACK_SWITCH

using StackEntry = void (*)();

// A saved place on some stack: where a later switch to it continues.
struct StackPlace {
  void* pointer = nullptr;
};

// Lays out a fresh stack [bottom, bottom + size) so that the first switch to
// the returned place calls `entry` on it, with the control words of the
// calling thread. `entry` must never return.
StackPlace PrepareStack(unsigned char* bottom, std::size_t size, StackEntry entry);

// Saves the running stack's place in *from and continues at `to`.
void SwitchStack(StackPlace* from, StackPlace to);

#endif
