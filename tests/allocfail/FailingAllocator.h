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
