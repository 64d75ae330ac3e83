#include "Runtime/Core/Thread.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sched.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"

int NativeThread::TargetPriority(int priority, int minimum, int maximum, int creationPriority)
{
    switch (priority)
    {
    case kLowPriority:
        return minimum;
    case kBelowNormalPriority:
        return minimum + (creationPriority - minimum) / 2;
    case kNormalPriority:
        return creationPriority;
    case kHighPriority:
        return maximum;
    default:
        return minimum;
    }
}

Thread::Thread() = default;

Thread::~Thread() = default;

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    m_QuitRequested.store(false, std::memory_order_release);
    m_UserData = userData;
    m_Entry = entry;
    m_Running.store(true, std::memory_order_release);
    if (NativeThread::Create(*this, stackSize, processor))
        return true;

    m_Running.store(false, std::memory_order_release);
    return false;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    NativeThread::Join(*this);
    m_Running.store(false, std::memory_order_release);
}

void Thread::SetPriority(int priority)
{
    if (!IsRunning() || priority == m_Priority)
        return;
    m_Priority = priority;
    NativeThread::UpdatePriority(*this);
}

timespec Thread::SleepInterval(double seconds)
{
    // Whole seconds go through single precision, rounded toward negative infinity
    // for negative values, so a negative duration is refused by the OS.
    float whole = (float)seconds;
    if (whole < 0.0f)
        whole -= 0.99999994f;
    timespec request;
    request.tv_sec = (time_t)whole;
    double fraction = seconds - (double)request.tv_sec;
    request.tv_nsec = (long)std::trunc(fraction * 1000000.0) * 1000;
    return request;
}

void Thread::Sleep(double seconds)
{
    timespec request = SleepInterval(seconds);
    nanosleep(&request, nullptr);
}

void* Thread::ThreadEntry(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    thread->m_HandlePublished.wait(false, std::memory_order_acquire);
    AttachThreadToMemoryManager();
    // Affinity hook: nothing to do on this platform.
    void* result = thread->m_Entry(thread->m_UserData);
    thread->m_Running.store(false, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    DetachThreadFromMemoryManager();
    return result;
}

bool NativeThread::Create(Thread& thread, size_t stackSize, int processor)
{
    NativeThread& native = thread.m_Native;
    native.processor = processor;
    native.creationPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_t* attributesToUse = nullptr;
    if (stackSize != 0)
    {
        pthread_attr_init(&attributes);
        if (pthread_attr_setstacksize(&attributes, stackSize) != 0)
            WarningString(FormatString("Invalid thread stack size %zu, using the default", stackSize));
        attributesToUse = &attributes;
    }

    pthread_t handle;
    thread.m_HandlePublished.store(false, std::memory_order_relaxed);
    int result = pthread_create(&handle, attributesToUse, Thread::ThreadEntry, &thread);
    if (attributesToUse != nullptr)
        pthread_attr_destroy(attributesToUse);
    if (result != 0)
    {
        ErrorString(FormatString("Failed to create thread '%s' (error: %d)", thread.m_Name ? thread.m_Name : "",
                                 result));
        native.handle = 0;
        thread.m_HandlePublished.store(true, std::memory_order_relaxed);
        return false;
    }
    native.handle = handle;

    int policy;
    sched_param param;
    if (pthread_getschedparam(handle, &policy, &param) == 0)
        native.creationPriority = param.sched_priority;

    if (thread.m_Priority != kNormalPriority)
        UpdatePriority(thread);
    // Last: once open, the thread may join itself and clear the handle.
    thread.m_HandlePublished.store(true, std::memory_order_release);
    thread.m_HandlePublished.notify_one();
    return true;
}

void NativeThread::UpdatePriority(Thread& thread)
{
    NativeThread& native = thread.m_Native;
    int policy = SCHED_OTHER;
    sched_param param;
    memset(&param, 0, sizeof(param));
    if (pthread_getschedparam(native.handle, &policy, &param) != 0)
        ErrorString("pthread_getschedparam(m_Thread, &policy, &param)");

    int minimum = sched_get_priority_min(policy);
    int maximum = sched_get_priority_max(policy);
    int target = TargetPriority(thread.m_Priority, minimum, maximum, native.creationPriority);
    if (target == param.sched_priority)
        return;

    param.sched_priority = target;
    if (pthread_setschedparam(native.handle, policy, &param) != 0)
        ErrorString("pthread_setschedparam(m_Thread, policy, &param)");
}

void NativeThread::Join(Thread& thread)
{
    NativeThread& native = thread.m_Native;
    bool selfJoin = native.handle != 0 && pthread_equal(native.handle, pthread_self());
    if (selfJoin)
        ErrorString(FormatString("***Thread '%s' tried to join itself!***", thread.m_Name ? thread.m_Name : ""));
    if (native.handle == 0)
        return;

    int result = pthread_join(native.handle, nullptr);
    if (result != 0)
        ErrorString(FormatString("Error joining threads: %d", result));
    // Nobody can join a thread that refused to join itself: let it free itself.
    if (selfJoin && result != 0)
        pthread_detach(native.handle);
    native.handle = 0;
}
