#include "Runtime/Jobs/JobScheduler.h"

#include <cstdint>
#include <sched.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/Thread.h"

namespace jobschedulerdetail
{
JobScheduler* g_Scheduler = nullptr;

const int kJobArrayGranularity = 256;
}

JobScheduler::JobScheduler(int workerCount, int groupCount, int baseProcessor)
    : m_Groups(nullptr), m_GroupCount(groupCount), m_WorkerCount(workerCount < 0 ? 0 : workerCount),
      m_Workers(nullptr)
{
    m_Groups = new JobGroup[m_GroupCount];
    if (m_WorkerCount == 0)
        return;

    m_Workers = new Thread[m_WorkerCount];
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName("ZelvoWorker");
        int processor = baseProcessor < 0 ? -1 : baseProcessor + i;
        m_Workers[i].Run(&JobScheduler::WorkerLoop, this, 0, processor);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_Workers != nullptr)
    {
        m_Quit.store(true);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        for (int i = 0; i < m_WorkerCount; ++i)
            m_QueueSemaphore.Signal();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].WaitForExit(true);
        delete[] m_Workers;
    }
    for (int i = m_GroupCount - 1; i >= 0; --i)
        FreeWithLabel(m_Groups[i].jobs, kMemDynamicArray);
    delete[] m_Groups;
}

bool JobScheduler::LockScheduler()
{
    // A failed wait has been reported and its claim withdrawn: the lock is not held.
    return m_Lock.WaitForSignal();
}

void JobScheduler::UnlockScheduler()
{
    m_Lock.Signal();
}

int JobScheduler::BeginGroup(int maxJobCount)
{
    int group = TryBeginGroup(maxJobCount, false);
    if (group == kNoFreeGroup)
        group = TryBeginGroup(maxJobCount, true);
    if (group == kNoFreeGroup)
        ErrorString("JobScheduler: too many job groups");
    return group < 0 ? -1 : group;
}

int JobScheduler::TryBeginGroup(int maxJobCount, bool relaxed)
{
    if (!LockScheduler())
        return kLockFailed;
    int found = -1;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() == -1 && (relaxed || group.attachedWorkers == 0))
        {
            found = i;
            break;
        }
    }
    if (found < 0)
    {
        UnlockScheduler();
        return kNoFreeGroup;
    }

    JobGroup& group = m_Groups[found];
    group.pending.store(1);
    // Let workers that still point at this group move on before it is reset.
    while (group.attachedWorkers != 0)
    {
        UnlockScheduler();
        sched_yield();
        if (!LockScheduler())
        {
            group.pending.store(-1);
            return kLockFailed;
        }
    }
    group.nextJobIndex.store(0);
    group.jobCount.store(0);
    ReserveJobArray(group, maxJobCount);
    UnlockScheduler();
    return found;
}

void JobScheduler::ReserveJobArray(JobGroup& group, int maxJobCount)
{
    if (maxJobCount < 0)
        maxJobCount = 0;
    const int64_t granularity = jobschedulerdetail::kJobArrayGranularity;
    int64_t rounded = ((int64_t)maxJobCount + granularity - 1) / granularity * granularity;
    if (rounded > group.jobArrayCapacity && rounded <= INT32_MAX)
    {
        void* grown = ReallocateWithLabel(group.jobs, sizeof(JobEntry) * (size_t)rounded, kDefaultMemoryAlignment,
                                          kMemDynamicArray);
        if (grown != nullptr)
        {
            group.jobs = static_cast<JobEntry*>(grown);
            group.jobArrayCapacity = (int32_t)rounded;
        }
    }
    // When growing failed the group takes only what it already has room for.
    group.jobArraySize = maxJobCount < group.jobArrayCapacity ? maxJobCount : group.jobArrayCapacity;
}

bool JobScheduler::SubmitJob(int groupID, JobFunction function, void* userData, void** result)
{
    if (m_WorkerCount == 0)
    {
        void* value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }
    if (!IsValidGroupID(groupID) || m_Groups[groupID].pending.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return false;
    }

    JobGroup& group = m_Groups[groupID];
    int index = group.jobCount.load(std::memory_order_relaxed);
    if (index >= group.jobArraySize)
    {
        // The array is shared with the workers and cannot grow here: run the
        // job on this thread rather than write past its end.
        ErrorString("JobScheduler: more jobs submitted than the group reserved");
        void* value = function(userData);
        if (result != nullptr)
            *result = value;
        return true;
    }

    group.pending.fetch_add(1);
    group.jobs[index] = JobEntry{function, userData, result};
    int newCount = group.jobCount.fetch_add(1) + 1;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    WakeIdleWorkers(newCount - group.nextJobIndex.load());
    return true;
}

void JobScheduler::WakeIdleWorkers(int count)
{
    for (int i = 0; i < count && m_IdleWorkers.load() >= 1; ++i)
    {
        if (m_IdleWorkers.fetch_sub(1) - 1 < 0)
        {
            m_IdleWorkers.fetch_add(1);
            return;
        }
        m_QueueSemaphore.Signal();
    }
}

void JobScheduler::WithdrawIdleAnnouncement()
{
    // When a submitter already took the announcement, its wake-up only costs
    // one extra turn of the worker loop.
    if (m_IdleWorkers.fetch_sub(1) - 1 < 0)
        m_IdleWorkers.fetch_add(1);
}

bool JobScheduler::ClaimJobInGroup(JobGroup& group, JobEntry& job)
{
    for (;;)
    {
        int index = group.nextJobIndex.load();
        if (index >= group.jobCount.load(std::memory_order_acquire))
            return false;
        if (group.nextJobIndex.compare_exchange_weak(index, index + 1))
        {
            job = group.jobs[index];
            return true;
        }
    }
}

bool JobScheduler::TakeNextJob(int& currentGroup, JobEntry& job)
{
    if (currentGroup >= 0 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed) &&
        ClaimJobInGroup(m_Groups[currentGroup], job))
        return true;

    // Without the lock the worker keeps its group and finds no job; the
    // waiter runs whatever is left.
    if (!LockScheduler())
        return false;
    if (currentGroup >= 0)
        m_Groups[currentGroup].attachedWorkers--;

    int start = m_ActiveGroup.load(std::memory_order_relaxed);
    int found = -1;
    for (int step = 0; step < m_GroupCount; ++step)
    {
        int candidate = (start + step) % m_GroupCount;
        if (ClaimJobInGroup(m_Groups[candidate], job))
        {
            found = candidate;
            break;
        }
    }
    if (found >= 0)
    {
        m_Groups[found].attachedWorkers++;
        m_ActiveGroup.store(found, std::memory_order_relaxed);
    }
    currentGroup = found;
    UnlockScheduler();
    return found >= 0;
}

void JobScheduler::RunJob(const JobEntry& job, JobGroup& group)
{
    void* value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
    if (group.pending.fetch_sub(1) - 1 == 0)
        group.completion.Signal();
}

void* JobScheduler::WorkerLoop(void* argument)
{
    JobScheduler* scheduler = static_cast<JobScheduler*>(argument);
    int currentGroup = -1;
    JobEntry job;
    while (!scheduler->m_Quit.load())
    {
        if (scheduler->TakeNextJob(currentGroup, job))
        {
            scheduler->RunJob(job, scheduler->m_Groups[currentGroup]);
            continue;
        }
        // Announce idleness, then look once more: a job submitted before the
        // announcement was visible would otherwise wait for the next submission.
        scheduler->m_IdleWorkers.fetch_add(1);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (scheduler->TakeNextJob(currentGroup, job))
        {
            scheduler->WithdrawIdleAnnouncement();
            scheduler->RunJob(job, scheduler->m_Groups[currentGroup]);
            continue;
        }
        if (!scheduler->m_QueueSemaphore.WaitForSignal())
            sched_yield();
    }
    return nullptr;
}

void JobScheduler::WaitForGroup(int groupID)
{
    // A group that is not reserved (waited twice, or never begun) would
    // otherwise wait forever on a completion that never comes.
    if (!IsValidGroupID(groupID) || m_Groups[groupID].pending.load() < 1)
    {
        ErrorString("Invalid job group ID");
        return;
    }
    JobGroup& group = m_Groups[groupID];
    if (group.pending.fetch_sub(1) - 1 != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        JobEntry job;
        while (ClaimJobInGroup(group, job))
            RunJob(job, group);

        // Only the job that brings the count to 0 posts, so a wait that
        // failed must not be taken as the end of the group.
        if (!group.completion.WaitForSignal())
        {
            while (group.pending.load() != 0)
                sched_yield();
        }
    }
    group.pending.fetch_sub(1);
}

void CreateJobScheduler()
{
    if (jobschedulerdetail::g_Scheduler != nullptr)
        return;
    int workers = GetProcessorCount() - 1;
    if (workers > JobScheduler::kMaxWorkers)
        workers = JobScheduler::kMaxWorkers;
    if (workers < 0)
        workers = 0;
    jobschedulerdetail::g_Scheduler = new JobScheduler(workers, JobScheduler::kGroupCount, -1);
}

void DestroyJobScheduler()
{
    delete jobschedulerdetail::g_Scheduler;
    jobschedulerdetail::g_Scheduler = nullptr;
}

JobScheduler& GetJobScheduler()
{
    return *jobschedulerdetail::g_Scheduler;
}
