// DecodeMemoryBudget: the memory that picture decodes running at once may hold together.
// Each decode reserves what it will take (its bitmap and its working memory) before it
// takes any, and waits while the decodes running leave no room for it; a decode that finds
// none running always goes on, whatever it needs, so the waits always end. Several small
// files claiming large pictures, decoded at once, thus never take more than one budget
// between them. Thread-safe.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

class DecodeMemoryBudget {
public:
    explicit DecodeMemoryBudget(std::int64_t capacity) : capacity_(capacity) {}
    DecodeMemoryBudget(const DecodeMemoryBudget&) = delete;
    DecodeMemoryBudget& operator=(const DecodeMemoryBudget&) = delete;

    // Bytes held by one decode from its making to its end.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(DecodeMemoryBudget& budget, std::int64_t bytes);
        ~Reservation() { Release(); }
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&& other) noexcept;
        void Release();

    private:
        DecodeMemoryBudget* budget_ = nullptr;
        std::int64_t bytes_ = 0;
    };

    // Waits until the bytes fit beside those held (or nothing is held), then holds them.
    Reservation Reserve(std::int64_t bytes) { return Reservation(*this, bytes); }

    std::int64_t Capacity() const { return capacity_; }
    std::int64_t Held() const;
    // The most bytes held at once since the budget was made or the peak last reset.
    std::int64_t PeakHeld() const;
    void ResetPeak();

private:
    void Take(std::int64_t bytes);
    void Give(std::int64_t bytes);

    const std::int64_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::int64_t held_ = 0, peak_ = 0;
};

// The one budget every picture decode of the process shares: as much as one decode may take.
DecodeMemoryBudget& PictureDecodeBudget();
