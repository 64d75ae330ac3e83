#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "Platform/Managed/Thread.h"
#include "Runtime/Mono/ScriptingThreads.h"

TEST(ScriptingThreadsTest, AttachIsCountedPerThread)
{
    managed::Thread* first = AttachCurrentThreadToScripting();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(managed::Thread::GetCurrent(), first);
    EXPECT_EQ(AttachCurrentThreadToScripting(), first);
    EXPECT_TRUE(DetachCurrentThreadFromScripting());
    EXPECT_EQ(managed::Thread::GetCurrent(), first);  // one use left
    EXPECT_TRUE(DetachCurrentThreadFromScripting());
    EXPECT_EQ(managed::Thread::GetCurrent(), nullptr);
    EXPECT_FALSE(DetachCurrentThreadFromScripting());
}

TEST(ScriptingThreadsTest, FifthConcurrentThreadIsRefusedAndStaysDetached)
{
    constexpr auto kTimeout = std::chrono::seconds(10);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::promise<bool>> attached(kScriptingAttachSlotCount);
    std::vector<std::thread> holders;
    for (int i = 0; i < kScriptingAttachSlotCount; ++i)
    {
        holders.emplace_back([&, i] {
            attached[static_cast<size_t>(i)].set_value(AttachCurrentThreadToScripting() != nullptr);
            released.wait_for(kTimeout);
            DetachCurrentThreadFromScripting();
        });
    }
    for (auto& promise : attached)
    {
        std::future<bool> done = promise.get_future();
        ASSERT_EQ(done.wait_for(kTimeout), std::future_status::ready);
        EXPECT_TRUE(done.get());
    }

    bool refused = false;
    bool detachedAfter = false;
    bool detachAnswer = true;
    std::thread fifth([&] {
        refused = AttachCurrentThreadToScripting() == nullptr;
        detachedAfter = managed::Thread::GetCurrent() == nullptr;
        detachAnswer = DetachCurrentThreadFromScripting();
    });
    fifth.join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(detachedAfter);
    EXPECT_FALSE(detachAnswer);

    release.set_value();
    for (std::thread& holder : holders)
        holder.join();

    // The slots are free again.
    std::thread later([&] {
        refused = AttachCurrentThreadToScripting() == nullptr;
        detachAnswer = DetachCurrentThreadFromScripting();
    });
    later.join();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(detachAnswer);
}
