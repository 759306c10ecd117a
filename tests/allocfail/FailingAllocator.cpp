/*
 * Replaces the global operators new and delete so that chosen allocations fail, either by exact
 * size or by their place in a count. The constructors of the two guard classes set shared atomics
 * and their destructors switch the refusal off again. Each operator new goes through Allocate,
 * which asks the counted rule first, then the size rule, and only then takes memory. The state is
 * global, so two live guards of the same kind would overwrite each other's settings.
 */
#include "FailingAllocator.h"

#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr int kMaxSizes = 4;
// constinit matters here: operator new can run during static initialisation, before a dynamic
// initialiser in this file would have had its turn.
constinit std::atomic<std::size_t> g_refused[kMaxSizes] = {};  // 0: no size
constinit std::atomic<int> g_refusedCount{0};
constinit std::atomic<bool> g_counting{false};
constinit std::atomic<long> g_counted{0};
constinit std::atomic<long> g_refuseAt{0};
constinit std::atomic<bool> g_refusedNth{false};

// The executable's code: the program's own, with the standard library's templates it
// instantiates. Only calls from there are counted; a library of its own (the toolkit) is
// not written to go on after a refused allocation.
constexpr int kMaxRanges = 8;
constinit std::uintptr_t g_codeBegin[kMaxRanges] = {};
constinit std::uintptr_t g_codeEnd[kMaxRanges] = {};
constinit int g_codeRanges = 0;

int NoteProgramCode(dl_phdr_info* info, std::size_t, void*) {
    // The first object listed is the program itself.
    for (int i = 0; i < info->dlpi_phnum && g_codeRanges < kMaxRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Only loaded, executable segments hold code that can call operator new.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        // Segment addresses are relative to the load base, which has to be added to compare them
        // with return addresses.
        g_codeBegin[g_codeRanges] = info->dlpi_addr + segment.p_vaddr;
        g_codeEnd[g_codeRanges] = g_codeBegin[g_codeRanges] + segment.p_memsz;
        ++g_codeRanges;
    }
    // A nonzero result ends dl_iterate_phdr, so the shared libraries that follow are not noted.
    return 1;
}

bool FromProgramCode(const void* caller) {
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    for (int i = 0; i < g_codeRanges; ++i)
        if (at >= g_codeBegin[i] && at < g_codeEnd[i]) return true;
    return false;
}

// The counted call that is to be refused.
bool IsRefusedNth(const void* caller) {
    if (!g_counting.load(std::memory_order_relaxed) || !FromProgramCode(caller)) return false;
    // fetch_add returns the old value, so adding 1 numbers the first call 1. With n = 3, calls 1
    // and 2 pass, the third is refused and later ones pass again; n = 0 counts without refusing.
    const long call = g_counted.fetch_add(1, std::memory_order_relaxed) + 1;
    if (call != g_refuseAt.load(std::memory_order_relaxed)) return false;
    g_refusedNth.store(true);
    return true;
}

bool IsRefused(std::size_t size) {
    // Zero marks an empty slot in the table, so a request of size 0 must not be compared with it.
    if (size == 0) return false;
    for (const auto& refused : g_refused)
        if (refused.load(std::memory_order_relaxed) == size) return true;
    return false;
}

void* Allocate(std::size_t size, std::size_t alignment, const void* caller = nullptr) {
    // Asked first, so a call that the size rule then refuses has still been counted.
    if (IsRefusedNth(caller)) return nullptr;
    if (IsRefused(size)) {
        g_refusedCount.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    // operator new must give a non-null pointer for size 0, while malloc(0) may return null.
    const std::size_t bytes = size ? size : 1;
    // The forms without an alignment pass 0 and so end in malloc.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(bytes);
    void* p = nullptr;
    return ::posix_memalign(&p, alignment, bytes) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment, const void* caller) {
    void* p = Allocate(size, alignment, caller);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

RefusedAllocations::RefusedAllocations(std::initializer_list<std::size_t> sizes) {
    g_refusedCount.store(0);
    int i = 0;
    // Sizes beyond the fourth are ignored.
    for (std::size_t size : sizes)
        if (i < kMaxSizes) g_refused[i++].store(size);
}

RefusedAllocations::~RefusedAllocations() {
    // The count of refusals is kept, so Refused() can still be read after the guard is gone.
    for (auto& refused : g_refused) refused.store(0);
}

int RefusedAllocations::Refused() { return g_refusedCount.load(); }

RefusedNthAllocation::RefusedNthAllocation(long n) {
    // The code ranges are looked up once and kept for later guards.
    if (g_codeRanges == 0) ::dl_iterate_phdr(NoteProgramCode, nullptr);
    g_counted.store(0);
    g_refusedNth.store(false);
    g_refuseAt.store(n);
    // Switched on last, so no call is counted against a half-set state.
    g_counting.store(true);
}

// Stops the counting only; both results stay readable until the next guard resets them.
RefusedNthAllocation::~RefusedNthAllocation() { g_counting.store(false); }

long RefusedNthAllocation::Counted() { return g_counted.load(); }

bool RefusedNthAllocation::Refused() { return g_refusedNth.load(); }

// A macro, since the builtin must expand inside each operator to give the address that called it;
// in a helper function it could give an address within the operator instead.
#define ZKV_CALLER __builtin_return_address(0)
void* operator new(std::size_t size) { return AllocateOrThrow(size, 0, ZKV_CALLER); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0, ZKV_CALLER); }
// The nothrow forms hand the null of a refusal back to the caller, where the others throw
// std::bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0, ZKV_CALLER); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0, ZKV_CALLER); }
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a), ZKV_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a), ZKV_CALLER);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a), ZKV_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a), ZKV_CALLER);
}

// Memory from malloc and from posix_memalign is released by free alike, so every form of delete
// can ignore its size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
