#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

constexpr int kMaxSizes = 4;
constinit std::atomic<std::size_t> g_refused[kMaxSizes] = {};  // 0: no size
constinit std::atomic<int> g_refusedCount{0};

bool IsRefused(std::size_t size) {
    if (size == 0) return false;
    for (const auto& refused : g_refused)
        if (refused.load(std::memory_order_relaxed) == size) return true;
    return false;
}

void* Allocate(std::size_t size, std::size_t alignment) {
    if (IsRefused(size)) {
        g_refusedCount.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }
    const std::size_t bytes = size ? size : 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(bytes);
    void* p = nullptr;
    return ::posix_memalign(&p, alignment, bytes) == 0 ? p : nullptr;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0) {
    void* p = Allocate(size, alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

RefusedAllocations::RefusedAllocations(std::initializer_list<std::size_t> sizes) {
    g_refusedCount.store(0);
    int i = 0;
    for (std::size_t size : sizes)
        if (i < kMaxSizes) g_refused[i++].store(size);
}

RefusedAllocations::~RefusedAllocations() {
    for (auto& refused : g_refused) refused.store(0);
}

int RefusedAllocations::Refused() { return g_refusedCount.load(); }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(a));
}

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
