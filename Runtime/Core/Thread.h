#pragma once
// An engine thread: an entry function with user data, a priority, a quit
// request that the thread body polls, and a join.

#include <atomic>
#include <cstddef>
#include <ctime>
#include <pthread.h>

#include "Runtime/Core/ThreadID.h"

class Thread;

enum ThreadPriority
{
    kLowPriority = 0,
    kBelowNormalPriority = 1,
    kNormalPriority = 2,
    kHighPriority = 4,
};

// The platform side of a Thread.
struct NativeThread
{
    pthread_t handle = 0;          // 0 while no thread exists
    int creationPriority = 0;      // POSIX priority right after creation
    int processor = -1;            // recorded only

    static bool Create(Thread& thread, size_t stackSize, int processor);
    // The POSIX priority for an engine priority, given the policy's range and
    // the priority the thread had right after creation.
    static int TargetPriority(int priority, int minimum, int maximum, int creationPriority);
    static void UpdatePriority(Thread& thread);
    static void Join(Thread& thread);
};

class Thread
{
public:
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    // Neither signals nor joins: owners call WaitForExit first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 uses the system default; the processor is only
    // recorded. Returns false (and logs) when the OS refuses the thread.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int processor = -1);
    void WaitForExit(bool signalQuit = false);

    // Only acts on a running thread; see ThreadPriority.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // Used only in messages; not handed to the OS.
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    bool IsRunning() const { return m_Running.load(std::memory_order_acquire); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(std::memory_order_acquire); }
    void SignalQuit() { m_QuitRequested.store(true, std::memory_order_release); }

    ThreadID GetThreadID() const { return m_Native.handle; }

    // One-microsecond resolution; a negative duration returns at once.
    static void Sleep(double seconds);
    // The nanosleep request Sleep makes: whole seconds through single
    // precision (rounded down when negative), the rest in whole microseconds.
    static timespec SleepInterval(double seconds);

    // The OS entry of every engine thread.
    static void* ThreadEntry(void* thread);

private:
    friend struct NativeThread;

    NativeThread m_Native;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    std::atomic<bool> m_Running{false};
    // Closed while Create publishes the handle; the new thread waits here
    // before it runs anything, so it always sees its own handle.
    std::atomic<bool> m_HandlePublished{true};
    std::atomic<bool> m_QuitRequested{false};
    int m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};
