#pragma once
// What the processor offers beyond the baseline the program is built for.

// HEXOPAL_X86_VECTORS: the compiler can build x86 vector code for processors that have
// it (functions with a target attribute, chosen at run time).
#if defined(__x86_64__) && defined(__GNUC__)
#define HEXOPAL_X86_VECTORS 1
#endif

// HEXOPAL_WIDE_VECTORS marks a plain loop the compiler turns into vector code: copies
// for processors with wider vectors are built beside the plain one, and the best one the
// processor runs is chosen at start. The choice is made through an indirect function,
// which Windows programs do not have: there the plain loop is the one built.
#if defined(HEXOPAL_X86_VECTORS) && !defined(__clang__) && !defined(_WIN32)
#define HEXOPAL_WIDE_VECTORS __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define HEXOPAL_WIDE_VECTORS
#endif

namespace hexopal {

// AVX-512 with byte permutations (F, BW and VBMI), checked once.
bool hasByteShuffles512() noexcept;
// AVX2, checked once.
bool hasAvx2() noexcept;

} // namespace hexopal
