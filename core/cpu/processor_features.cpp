#include "cpu/processor_features.h"

namespace hexopal {

bool hasByteShuffles512() noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
            && __builtin_cpu_supports("avx512vbmi");
    }();
    return has;
#else
    return false;
#endif
}

bool hasAvx2() noexcept
{
#ifdef HEXOPAL_X86_VECTORS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
#else
    return false;
#endif
}

} // namespace hexopal
