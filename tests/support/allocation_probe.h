#pragma once
// Counts the program's heap allocations while a probe lives, so a test can show
// that a step allocated nothing large. Works through a replaced global operator new.

#include <cstddef>

namespace hexopal::test {

class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t count() const;
    std::size_t largest() const;
};

} // namespace hexopal::test
