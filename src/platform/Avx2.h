#pragma once
// AVX2 twins of hot loops: where the compiler can build a single function
// for AVX2 (ORV_AVX2_TWINS), a loop is compiled twice, once for the
// baseline instruction set and once for AVX2, and the processor is asked
// at run time which one it can run.

#if defined(__x86_64__) && defined(__GNUC__)
#define ORV_AVX2_TWINS 1
#define ORV_TARGET_AVX2 [[gnu::target("avx2")]]
#endif

inline bool ProcessorHasAvx2() {
#ifdef ORV_AVX2_TWINS
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}
