#pragma once
// Runs short functions (jobs) on a fixed set of worker threads. A caller
// reserves a group, submits up to the reserved number of jobs into it and
// waits for it; while waiting it runs the group's unclaimed jobs itself.
//
//     int group = GetJobScheduler().BeginGroup(count);
//     for (...) GetJobScheduler().SubmitJob(group, function, data, &result);
//     GetJobScheduler().WaitForGroup(group);
//
// All three calls for one group come from the same thread.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/CountingSemaphore.h"
#include "Runtime/Core/Semaphore.h"

class Thread;

typedef void* (*JobFunction)(void* userData);

struct JobEntry
{
    JobFunction function;
    void* userData;
    void** result; // may be null
};

struct JobGroup
{
    // -1 free; when reserved 1 plus the submitted jobs that have not finished.
    std::atomic<int32_t> pending{-1};
    // Workers that took their last job from this group on the searching path.
    int32_t attachedWorkers = 0;
    std::atomic<int32_t> nextJobIndex{0};
    std::atomic<int32_t> jobCount{0};
    JobEntry* jobs = nullptr;
    int32_t jobArraySize = 0;     // the maximum given to BeginGroup
    int32_t jobArrayCapacity = 0; // only grows
    CountingSemaphore completion;
};

class JobScheduler
{
public:
    static constexpr int kMaxWorkers = 128;
    static constexpr int kGroupCount = 16;

    // A negative base processor leaves the workers' preferred processor at -1.
    JobScheduler(int workerCount, int groupCount, int baseProcessor);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // Returns -1 (and logs) when every group is in use.
    int BeginGroup(int maxJobCount);
    // Without workers the job runs at once. Returns false (and logs) for a bad
    // group; the job does not run then.
    bool SubmitJob(int groupID, JobFunction function, void* userData, void** result);
    // Returns when every job of the group has finished; the group is free afterwards.
    void WaitForGroup(int groupID);

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    // What TryBeginGroup returns when it reserves nothing.
    static constexpr int kNoFreeGroup = -1;
    static constexpr int kLockFailed = -2;

    int TryBeginGroup(int maxJobCount, bool relaxed);
    void ReserveJobArray(JobGroup& group, int maxJobCount);
    void WakeIdleWorkers(int count);
    void WithdrawIdleAnnouncement();
    bool ClaimJobInGroup(JobGroup& group, JobEntry& job);
    bool TakeNextJob(int& currentGroup, JobEntry& job);
    void RunJob(const JobEntry& job, JobGroup& group);
    bool IsValidGroupID(int groupID) const { return groupID >= 0 && groupID < m_GroupCount; }
    // False when the wait failed: the lock is then not held.
    bool LockScheduler();
    void UnlockScheduler();

    static void* WorkerLoop(void* scheduler);

    // Tests hold the lock to make the scheduler wait on it.
    friend struct JobSchedulerLockProbe;

    JobGroup* m_Groups;
    int32_t m_GroupCount;
    int32_t m_WorkerCount;
    Thread* m_Workers;
    std::atomic<bool> m_Quit{false};
    Semaphore m_Lock;
    CountingSemaphore m_QueueSemaphore;
    std::atomic<int32_t> m_IdleWorkers{0};
    std::atomic<int32_t> m_ActiveGroup{0};
};

// The process's scheduler: processor count - 1 workers (at most 128), 16 groups.
void CreateJobScheduler();
void DestroyJobScheduler();
JobScheduler& GetJobScheduler();
