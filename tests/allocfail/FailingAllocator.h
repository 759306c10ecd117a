// FailingAllocator: this test program replaces the global operator new and delete (on
// malloc and free, so the sanitizers still watch every block) and can be told to refuse
// requests of given sizes with std::bad_alloc, as a machine out of memory would. Only the
// tests of this program run on it; the program itself never has it.
#pragma once

#include <cstddef>
#include <initializer_list>

// While it lives, every operator new (single or array, any thread) of exactly one of
// these sizes throws std::bad_alloc; the nothrow forms answer null.
class RefusedAllocations {
public:
    explicit RefusedAllocations(std::initializer_list<std::size_t> sizes);
    ~RefusedAllocations();
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;

    // How many requests were refused since this object was made.
    static int Refused();
};

// While it lives, the operator new calls that the program's own code makes (single or
// array, any size, any thread; not those inside the toolkit's libraries) are counted from
// 1, and the `n`-th of them throws std::bad_alloc (the nothrow forms answer null), once:
// a machine whose memory runs out at one chosen step. With n = 0 nothing is refused and
// the calls are only counted.
class RefusedNthAllocation {
public:
    explicit RefusedNthAllocation(long n);
    ~RefusedNthAllocation();
    RefusedNthAllocation(const RefusedNthAllocation&) = delete;
    RefusedNthAllocation& operator=(const RefusedNthAllocation&) = delete;

    // The calls counted since this object was made, and whether the n-th was refused.
    static long Counted();
    static bool Refused();
};
