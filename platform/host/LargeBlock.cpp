#include "platform/host/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace {

int AdviseHugePages(void* start, std::size_t length) { return ::madvise(start, length, MADV_HUGEPAGE); }

constinit std::atomic<HugePageAdvice> g_advice{AdviseHugePages};

// Marks the whole small pages of a block for huge pages. The block starts on a huge-page
// boundary; its last partial page is left as it is, so the marked range never reaches
// memory of another block. A refusal leaves the block on small pages, usable all the same.
void AskForHugePages(unsigned char* block, std::size_t size) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = size / page * page;
    if (length > 0) (void)g_advice.load(std::memory_order_relaxed)(block, length);
}

}  // namespace

std::align_val_t LargeBlockAlignment(std::size_t size) {
    return std::align_val_t{size < kHugePageBytes ? alignof(std::max_align_t) : kHugePageBytes};
}

LargeBlock AllocateLargeBlock(std::size_t size) {
    if (size == 0) size = 1;
    const std::align_val_t alignment = LargeBlockAlignment(size);
    LargeBlock block(static_cast<unsigned char*>(::operator new[](size, alignment, std::nothrow)),
                     LargeBlockFree{alignment});
    if (block && size >= kHugePageBytes) AskForHugePages(block.get(), size);
    return block;
}

HugePageAdvice SetHugePageAdvice(HugePageAdvice advice) {
    return g_advice.exchange(advice ? advice : AdviseHugePages);
}
