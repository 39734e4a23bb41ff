#include "engine/common/StackSwitch.h"

#if ORV_FAST_STACK_SWITCH

#include <cstdint>
#include <cstring>

// orv_switch_stack(void** from, void* to), System V x86-64: the callee-saved
// registers rbp, rbx, r12-r15 and the MXCSR and x87 control words go onto
// the current stack, its pointer into *from; then the same in reverse from
// `to`. The return at the end lands where the other stack's switch was
// called, or on a fresh stack in orv_stack_entry.
//
// orv_stack_entry is the bottom frame of every task stack: it calls the
// entry function PrepareStack left in r12, with a cleared frame pointer and
// an undefined return address, so that unwinders and debuggers stop here.
asm(R"(
    .text
    .p2align 4
    .globl orv_switch_stack
    .hidden orv_switch_stack
    .type orv_switch_stack, @function
orv_switch_stack:
    .cfi_startproc
    endbr64
    pushq %rbp
    .cfi_adjust_cfa_offset 8
    pushq %rbx
    .cfi_adjust_cfa_offset 8
    pushq %r12
    .cfi_adjust_cfa_offset 8
    pushq %r13
    .cfi_adjust_cfa_offset 8
    pushq %r14
    .cfi_adjust_cfa_offset 8
    pushq %r15
    .cfi_adjust_cfa_offset 8
    subq $8, %rsp
    .cfi_adjust_cfa_offset 8
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    .cfi_adjust_cfa_offset -8
    popq %r15
    .cfi_adjust_cfa_offset -8
    popq %r14
    .cfi_adjust_cfa_offset -8
    popq %r13
    .cfi_adjust_cfa_offset -8
    popq %r12
    .cfi_adjust_cfa_offset -8
    popq %rbx
    .cfi_adjust_cfa_offset -8
    popq %rbp
    .cfi_adjust_cfa_offset -8
    ret
    .cfi_endproc
    .size orv_switch_stack, .-orv_switch_stack

    .p2align 4
    .globl orv_stack_entry
    .hidden orv_stack_entry
    .type orv_stack_entry, @function
orv_stack_entry:
    .cfi_startproc
    .cfi_undefined rip
    endbr64
    xorl %ebp, %ebp
    callq *%r12
    ud2
    .cfi_endproc
    .size orv_stack_entry, .-orv_stack_entry
)");

extern "C" {
void orv_switch_stack(void** from, void* to);
void orv_stack_entry();
}

namespace {

// The frame orv_switch_stack pops, lowest address first.
struct InitialFrame {
  std::uint32_t mxcsr;
  std::uint16_t x87Control;
  std::uint16_t unused;
  std::uint64_t r15, r14, r13, r12, rbx, rbp;
  std::uint64_t returnAddress;  // orv_stack_entry
  std::uint64_t endMarks[2];    // no caller; keeps the entry's stack aligned
};
static_assert(sizeof(InitialFrame) == 80);

}  // namespace

StackPlace PrepareStack(unsigned char* bottom, std::size_t size, StackEntry entry) {
  // The top rounded down to 16: after the return into orv_stack_entry the
  // stack pointer is 16-aligned, and its call gives `entry` the alignment of
  // an ordinary call.
  auto top = reinterpret_cast<std::uintptr_t>(bottom + size) & ~std::uintptr_t{15};
  auto* frame = reinterpret_cast<InitialFrame*>(top - sizeof(InitialFrame));
  InitialFrame initial{};
  asm volatile("stmxcsr %0" : "=m"(initial.mxcsr));
  asm volatile("fnstcw %0" : "=m"(initial.x87Control));
  initial.r12 = reinterpret_cast<std::uint64_t>(entry);
  initial.returnAddress = reinterpret_cast<std::uint64_t>(&orv_stack_entry);
  std::memcpy(frame, &initial, sizeof initial);
  return StackPlace{frame};
}

void SwitchStack(StackPlace* from, StackPlace to) { orv_switch_stack(&from->pointer, to.pointer); }

#endif
