#pragma once
// The x86 vector operations, for the files that choose vector code at run time.
// Include it last: the warning it turns off stays off for the rest of the file.

#include "cpu/processor_features.h"

#ifdef HEXOPAL_X86_VECTORS
#include <immintrin.h>
// GCC's vector headers start some operations from a deliberately undefined register and
// then warn about it when they are inlined.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
