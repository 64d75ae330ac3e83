/*
 * Tests FileLock against a real second process that holds the same lock file. LockHolder forks
 * that process and uses two pipes: one tells the test that the lock is taken, the other keeps the
 * child waiting until the test lets go. A test has to see Holding() before it relies on the lock
 * being busy.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Files/FileLock.h"
#include "TestSupport/ShortStoreLockWait.h"
#include "TestSupport/TempDirectory.h"

namespace
{
using files::FileLock;
using files::FileStep;

// A second process that takes the lock, says so on `ready`, and holds it until `release` closes.
class LockHolder
{
public:
    explicit LockHolder(const std::string& path)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_Child = ::fork();
        // The child closes its copies of the parent's pipe ends. If it kept the write end of
        // `release`, its own read there would never see the end of the pipe and End() would wait
        // forever.
        if (m_Child == 0)
        {
            ::close(ready[0]);
            ::close(release[1]);
            FileLock lock;
            const char answer = lock.Acquire(path, 0) ? 'y' : 'n';
            ssize_t ignored = ::write(ready[1], &answer, 1);
            (void)ignored;
            char end = 0;
            while (::read(release[0], &end, 1) < 0 && errno == EINTR)
            {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_Release = release[1];
        char answer = 0;
        // This read blocks until the child has tried the lock, so no sleep is needed. If the fork
        // failed or the child died first, it returns 0 bytes and the holder counts as not holding.
        m_Holding = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { End(); }

    bool Holding() const { return m_Holding; }
    void End()
    {
        // Closing the pipe is what ends the child, so it comes before the wait. Both members are
        // then reset, which lets the destructor call End() again after a test did.
        if (m_Release >= 0)
            ::close(m_Release);
        m_Release = -1;
        if (m_Child > 0)
            ::waitpid(m_Child, nullptr, 0);
        m_Child = -1;
    }

private:
    pid_t m_Child = -1;
    int m_Release = -1;
    bool m_Holding = false;
};

TEST(FileLockTest, ASecondProcessHoldingTheLockTimesTheWaitOut)
{
    testsupport::TempDirectory folder;
    const std::string path = folder.File("store.lock");
    LockHolder holder(path);
    ASSERT_TRUE(holder.Holding());

    EXPECT_TRUE(FileLock::IsLockedElsewhere(path));
    FileLock lock;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(lock.Acquire(path, 30));
    // Only the lower bound is checked, since a busy machine can make the wait longer than 30 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30));
    EXPECT_EQ(lock.Error().step, FileStep::Lock);
    EXPECT_EQ(lock.Error().error, EWOULDBLOCK);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_FALSE(lock.Acquire(path, 0));

    // Once the holder ends, the lock is free, also to a waiter without a time-out.
    holder.End();
    EXPECT_TRUE(lock.Acquire(path, FileLock::kWaitForever));
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_TRUE(FileLock::IsLockedElsewhere(path)) << "another open file sees this one's lock";
    lock.Release();
    EXPECT_FALSE(FileLock::IsLockedElsewhere(path));
}

TEST(FileLockTest, AStoreWaitsABoundedTimeByDefault)
{
    // The default is compared before `shortWait` exists below.
    EXPECT_EQ(FileLock::StoreWait(), FileLock::kStoreWait);
    EXPECT_GT(FileLock::kStoreWait, 0);
    testsupport::TempDirectory folder;
    const std::string path = folder.File("store.lock");
    LockHolder holder(path);
    ASSERT_TRUE(holder.Holding());
    testsupport::ShortStoreLockWait shortWait(20);
    FileLock lock;
    EXPECT_FALSE(lock.Acquire(path)) << "a hung holder fails the wait instead of blocking it";
    EXPECT_EQ(lock.Error().step, FileStep::Lock);
    EXPECT_EQ(lock.Error().error, EWOULDBLOCK);
}

TEST(FileLockTest, ALockFileThatCannotBeMadeIsReported)
{
    testsupport::TempDirectory folder;
    FileLock lock;
    EXPECT_FALSE(lock.Acquire(folder.File("missing/store.lock")));
    EXPECT_EQ(lock.Error().step, FileStep::Open);
    EXPECT_EQ(lock.Error().error, ENOENT);
    // An absent lock file counts as not locked.
    EXPECT_FALSE(FileLock::IsLockedElsewhere(folder.File("absent.lock")));
    EXPECT_FALSE(std::filesystem::exists(folder.File("absent.lock"))) << "asking makes no file";
}
}  // namespace
