/*
 * Counts bytes promised to running decodes; it allocates nothing itself. A Reservation takes its
 * bytes when made, blocking if need be, and gives them back once, on release or destruction. It
 * keeps a plain pointer, so the budget must outlive it.
 */
#include "model/picture/DecodeMemoryBudget.h"

#include <algorithm>
#include <utility>

#include "model/picture/PictureLimit.h"

DecodeMemoryBudget::Reservation::Reservation(DecodeMemoryBudget& budget, std::int64_t bytes)
    : budget_(&budget), bytes_(std::max<std::int64_t>(bytes, 0)) {
    budget_->Take(bytes_);
}

DecodeMemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

DecodeMemoryBudget::Reservation& DecodeMemoryBudget::Reservation::operator=(Reservation&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void DecodeMemoryBudget::Reservation::Release() {
    if (budget_) budget_->Give(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

void DecodeMemoryBudget::Take(std::int64_t bytes) {
    std::unique_lock lock(mutex_);
    // With a capacity of 100 and 60 held, 40 enters and 50 waits; 150 enters only when nothing is
    // held. A thread should release its own reservation before making another, or it may wait on
    // itself.
    freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= capacity_; });
    held_ += bytes;
    peak_ = std::max(peak_, held_);
}

void DecodeMemoryBudget::Give(std::int64_t bytes) {
    {
        const std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    // Wakes all waiters, since they need different amounts and one woken alone might not fit.
    freed_.notify_all();
}

std::int64_t DecodeMemoryBudget::Held() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::int64_t DecodeMemoryBudget::PeakHeld() const {
    const std::lock_guard lock(mutex_);
    return peak_;
}

void DecodeMemoryBudget::ResetPeak() {
    const std::lock_guard lock(mutex_);
    peak_ = held_;
}

DecodeMemoryBudget& PictureDecodeBudget() {
    static DecodeMemoryBudget budget(kMaxDecodeBytes);
    return budget;
}
