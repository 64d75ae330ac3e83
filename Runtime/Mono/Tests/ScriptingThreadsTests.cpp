/*
 * Checks how native threads attach to scripting: uses are counted per thread, a fixed number of
 * slots limits how many threads are attached at once, and a thread occupies one slot however often
 * it attaches. Promises and futures order the threads, so each check runs while the slots are in a
 * known state. Waits on them are bounded at ten seconds, so a broken attach shows up as a failed
 * check and not as a hang.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Managed/Thread.h"
#include "Runtime/Mono/ScriptingThreads.h"

TEST(ScriptingThreadsTest, AttachIsCountedPerThread)
{
    managed::Thread* first = AttachCurrentThreadToScripting();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(managed::Thread::GetCurrent(), first);
    // A nested attach returns the same thread object and raises the count to two, so two detaches
    // succeed and the third answers false.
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
    // Sized up front, because the threads refer to its elements while the loop is still starting
    // others.
    std::vector<std::promise<bool>> attached(kScriptingAttachSlotCount);
    std::vector<std::thread> holders;
    for (int i = 0; i < kScriptingAttachSlotCount; ++i)
    {
        // The index is captured by value, since the loop changes it while earlier threads may
        // still be reading theirs.
        holders.emplace_back([&, i] {
            attached[static_cast<size_t>(i)].set_value(AttachCurrentThreadToScripting() != nullptr);
            released.wait_for(kTimeout);
            DetachCurrentThreadFromScripting();
        });
    }
    // Once each promise has answered, all slots are known to be taken and the next attach has to
    // fail.
    for (auto& promise : attached)
    {
        std::future<bool> done = promise.get_future();
        ASSERT_EQ(done.wait_for(kTimeout), std::future_status::ready);
        EXPECT_TRUE(done.get());
    }

    bool refused = false;
    bool detachedAfter = false;
    // These three start at the opposite of what is expected, so a value the thread never wrote
    // fails its check.
    bool detachAnswer = true;
    std::thread fifth([&] {
        refused = AttachCurrentThreadToScripting() == nullptr;
        detachedAfter = managed::Thread::GetCurrent() == nullptr;
        detachAnswer = DetachCurrentThreadFromScripting();
    });
    // Joined before the holders are released, so the refusal is seen while every slot is in use.
    fifth.join();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(detachedAfter);
    EXPECT_FALSE(detachAnswer);

    release.set_value();
    for (std::thread& holder : holders)
        holder.join();

    // The slots are free again.
    std::thread later([&] {
        // Both variables still hold the refused thread's answers, so this thread has to overwrite
        // them for the checks to pass.
        refused = AttachCurrentThreadToScripting() == nullptr;
        detachAnswer = DetachCurrentThreadFromScripting();
    });
    later.join();
    EXPECT_FALSE(refused);
    EXPECT_TRUE(detachAnswer);
}

namespace
{
// A thread that attaches, then waits for its release before it detaches as
// often as it attached.
class AttachedThread
{
public:
    // At most two attaches, as m_Attached has two entries. The first happens at once, the second
    // waits for AttachAgain.
    explicit AttachedThread(int attaches = 1)
        : m_Thread([this, attaches] {
              for (int i = 0; i < attaches; ++i)
              {
                  if (i > 0)
                      m_Again.get_future().wait_for(std::chrono::seconds(10));
                  m_Attached[static_cast<size_t>(i)].set_value(AttachCurrentThreadToScripting());
              }
              m_Release.get_future().wait_for(std::chrono::seconds(10));
              for (int i = 0; i < attaches; ++i)
                  DetachCurrentThreadFromScripting();
          })
    {
    }
    ~AttachedThread() { Join(); }

    // Null means either a refused attach or a timeout. Call it once per index, because a promise
    // hands out its future only once.
    managed::Thread* Attached(int i = 0)
    {
        std::future<managed::Thread*> done = m_Attached[static_cast<size_t>(i)].get_future();
        return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? done.get() : nullptr;
    }
    void AttachAgain() { m_Again.set_value(); }
    void Join()
    {
        // Lets the destructor follow an explicit Join: setting m_Release a second time would
        // throw.
        if (!m_Thread.joinable())
            return;
        m_Release.set_value();
        m_Thread.join();
    }

private:
    std::promise<managed::Thread*> m_Attached[2];
    std::promise<void> m_Again;
    std::promise<void> m_Release;
    // Declared last so that the promises exist before the thread starts to use them.
    std::thread m_Thread;
};
}  // namespace

TEST(ScriptingThreadsTest, AThreadBehindAFreedSlotKeepsItsOneSlot)
{
    auto first = std::make_unique<AttachedThread>();
    ASSERT_NE(first->Attached(), nullptr);
    AttachedThread second(2);
    managed::Thread* own = second.Attached(0);
    ASSERT_NE(own, nullptr);
    // Destruction joins the thread, so its detach is complete when this returns.
    first.reset();  // the slot before the second thread's is free now

    second.AttachAgain();
    // The attach has to find the slot the thread already holds and not settle in the free one
    // before it.
    EXPECT_EQ(second.Attached(1), own);
    // It holds one slot: the other three take the rest.
    std::vector<std::unique_ptr<AttachedThread>> others;
    for (int i = 0; i < kScriptingAttachSlotCount - 1; ++i)
    {
        // If the second thread held two slots, the last of these would be refused.
        others.push_back(std::make_unique<AttachedThread>());
        EXPECT_NE(others.back()->Attached(), nullptr) << i;
    }
}
