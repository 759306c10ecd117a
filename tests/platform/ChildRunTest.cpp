// The guarded child of the tests that must not block: a fresh process, so a lock another
// thread of the test process holds does not reach it; a body that does not end is killed
// at the limit, and an exception comes back as text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/ChildRun.h"

namespace {

std::mutex heldByAnotherThread;

const ChildBody kTakeTheLock("ChildRun.TakeTheLock", [](const std::string&) {
    const std::lock_guard<std::mutex> taken(heldByAnotherThread);
    return std::string("taken");
});

const ChildBody kEcho("ChildRun.Echo", [](const std::string& argument) { return "got " + argument; });

const ChildBody kNeverEnds("ChildRun.NeverEnds", [](const std::string&) -> std::string {
    for (;;) ::pause();
});

const ChildBody kThrows("ChildRun.Throws", [](const std::string& argument) -> std::string {
    throw std::runtime_error(argument);
});

}  // namespace

// Another thread holds a lock while the child starts: a child made by forking this process
// would find the lock taken for ever; the fresh one takes it at once.
TEST(ChildRun, TheChildIsAFreshProcessThatNoLockOfTheParentReaches) {
    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread holder([&] {
        const std::lock_guard<std::mutex> taken(heldByAnotherThread);
        std::unique_lock<std::mutex> lock(m);
        held = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return held; });
    }
    const std::optional<std::string> outcome = RunInChild(kTakeTheLock, {}, std::chrono::seconds(10));
    {
        const std::lock_guard<std::mutex> lock(m);
        release = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_EQ(outcome.value_or("did not end"), "taken");
}

TEST(ChildRun, TheArgumentGoesInAndTheTextOrTheFailureComesBack) {
    EXPECT_EQ(RunInChild(kEcho, "«путь» with spaces").value_or("did not end"), "got «путь» with spaces");
    EXPECT_EQ(RunInChild(kEcho).value_or("did not end"), "got ");
    EXPECT_EQ(RunInChild(kThrows, "no disk").value_or("did not end"), "exception: no disk");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunInChild(kNeverEnds, {}, std::chrono::milliseconds(500)).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));  // killed at the limit
}
