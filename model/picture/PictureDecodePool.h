// PictureDecodePool: runs picture decodes (PictureDecodeJobs) on as many worker threads
// as the machine gives this process cores, while the main thread keeps reading and takes
// the results in its own order. With one thread every decode runs at once on the caller's
// thread, as a plain serial load. Decodes running at once share one memory budget
// (DecodeMemoryBudget): a decode takes its pixel memory only once the decodes running leave
// room for it, and one running alone always goes on. The loader that decodes owns the pool for that load;
// its destructor waits for the decodes still running.
#pragma once

#include <QThreadPool>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

class PictureDecodePool {
public:
    // threads 0: one per core of this process (its CPU affinity counts); 1: no worker.
    explicit PictureDecodePool(int threads = 0);
    ~PictureDecodePool();
    PictureDecodePool(const PictureDecodePool&) = delete;
    PictureDecodePool& operator=(const PictureDecodePool&) = delete;

    // The number of decodes that run at once (never more than this many are in flight).
    int Threads() const { return threads_; }

    // Starts the job on a worker (or runs it now, with one thread). The job must touch
    // nothing but what it holds: it owns its bytes. An exception it throws comes out of
    // the future's get().
    template <class Job>
    std::future<std::invoke_result_t<Job&>> Start(Job job) {
        using Result = std::invoke_result_t<Job&>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        Run([task] { (*task)(); });
        return result;
    }

private:
    void Run(std::function<void()> work);

    int threads_ = 1;
    std::unique_ptr<QThreadPool> pool_;  // null with one thread
};

// The threads a pool made with `threads` 0 takes: the cores this process may run on (at
// least 1), or the count set below.
int DecodeThreadCount();
// Sets that count for the whole process (0 gives back one per core). Called before any
// pool is made, from the thread that makes them: a run that must take the same steps
// every time (counting every allocation of a load) decodes on one thread.
void SetDecodeThreadCount(int threads);

// Waits for a decode (a std::future, or a std::shared_future, whose result is then copied);
// `whileWaiting`, when given, runs every few milliseconds until the result is there (to
// pump window messages, so progress windows keep painting).
template <class Future>
auto AwaitDecode(Future&& future, const std::function<void()>& whileWaiting = {}) {
    if (whileWaiting)
        while (future.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) whileWaiting();
    return std::decay_t<decltype(future.get())>(future.get());
}
