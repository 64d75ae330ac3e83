#include "Runtime/Jobs/JobScheduler.h"

#include <algorithm>
#include <cstdint>
#include <pthread.h>
#include <sched.h>

#include "Runtime/Core/Futex.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/SpinWait.h"
#include "Runtime/Core/Thread.h"

namespace jobschedulerdetail
{
JobScheduler* g_Scheduler = nullptr;
// A forked child has none of the parent's workers: it forgets the parent's
// scheduler (kept reachable, never ended there) and makes its own when asked.
JobScheduler* g_SchedulerLeftInTheParent = nullptr;

void ForgetTheParentsSchedulerInAForkedChild()
{
    if (g_Scheduler != nullptr)
        g_SchedulerLeftInTheParent = g_Scheduler;
    g_Scheduler = nullptr;
}

const int kJobArrayGranularity = 256;

int32_t Unclaimed(const JobGroup& group)
{
    return group.jobCount.load(std::memory_order_relaxed) - group.NextJobIndex();
}
}

using namespace jobschedulerdetail;

JobScheduler::JobScheduler(int workerCount, int groupCount, int baseProcessor, WorkerStart start)
    : m_Groups(nullptr), m_GroupCount(groupCount), m_WorkerCount(workerCount < 0 ? 0 : workerCount),
      m_BaseProcessor(baseProcessor), m_Workers(nullptr)
{
    m_Groups = new JobGroup[m_GroupCount];
    if (m_WorkerCount == 0)
        return;

    m_Workers = new Thread[m_WorkerCount];
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Workers[i].SetName("ZelvoWorker");
    if (start == WorkerStart::kNow)
        StartWorkersOnce();
}

void JobScheduler::StartWorkersOnce()
{
    if (m_WorkerCount == 0 || m_WorkersStarted.load(std::memory_order_acquire) ||
        m_WorkersStarted.exchange(true, std::memory_order_acq_rel))
        return;
    // Making a thread costs its maker tens of microseconds: the first worker
    // makes the others, so that the creating thread goes on with its work.
    StartWorker(0, &JobScheduler::FirstWorkerLoop);
}

void JobScheduler::StartWorker(int index, void* (*entry)(void* scheduler))
{
    int processor = m_BaseProcessor < 0 ? -1 : m_BaseProcessor + index;
    m_Workers[index].Run(entry, this, 0, processor);
}

JobScheduler::~JobScheduler()
{
    if (m_Workers != nullptr)
    {
        m_Quit.store(true);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_WakeSignal.Signal(m_WorkerCount);
        // The first worker has started all the others it is going to once it has ended.
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].WaitForExit(true);
        delete[] m_Workers;
    }
    for (int i = m_GroupCount - 1; i >= 0; --i)
        FreeWithLabel(m_Groups[i].jobs, kMemDynamicArray);
    delete[] m_Groups;
}

int JobScheduler::BeginGroup(int maxJobCount)
{
    // Until the workers are up the waiter runs the group's jobs itself.
    StartWorkersOnce();
    int group = TryBeginGroup(maxJobCount, false);
    if (group == kNoFreeGroup)
        group = TryBeginGroup(maxJobCount, true);
    if (group == kNoFreeGroup)
        ErrorString("JobScheduler: too many job groups");
    return group;
}

int JobScheduler::TryBeginGroup(int maxJobCount, bool relaxed)
{
    m_Lock.Lock();
    int found = -1;
    for (int i = 0; i < m_GroupCount; ++i)
    {
        JobGroup& group = m_Groups[i];
        if (group.pending.load() == -1 && (relaxed || group.attachedWorkers.load() == 0))
        {
            found = i;
            break;
        }
    }
    if (found < 0)
    {
        m_Lock.Unlock();
        return kNoFreeGroup;
    }

    JobGroup& group = m_Groups[found];
    group.pending.store(1);
    // Let workers that still point at this group move on before it is reset.
    while (group.attachedWorkers.load() != 0)
    {
        m_Lock.Unlock();
        sched_yield();
        m_Lock.Lock();
    }
    // The count goes first: a worker taking a job of the active group
    // without the lock must never see the new front with the old count.
    group.jobCount.store(0);
    uint64_t reservation = (group.nextClaim.load() >> 32) + 1;
    group.nextClaim.store(reservation << 32);
    ReserveJobArray(group, maxJobCount);
    // Every reserved job counts until it has finished, or until the wait
    // finds it was never submitted.
    group.pending.store(1 + group.jobArraySize);
    m_Lock.Unlock();
    return found;
}

void JobScheduler::ReserveJobArray(JobGroup& group, int maxJobCount)
{
    if (maxJobCount < 0)
        maxJobCount = 0;
    const int64_t granularity = kJobArrayGranularity;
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
    if (!IsValidGroupID(groupID) || m_Groups[groupID].pending.load(std::memory_order_relaxed) < 1)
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

    group.jobs[index] = JobEntry{function, userData, result};
    group.jobCount.store(index + 1, std::memory_order_release);
    // A worker that is awake and looking takes the job, and wakes more
    // workers itself when the group has more jobs than are looking: the
    // submitter wakes one only when none is looking. No fence here: it would
    // hold the submitter until the job's cache lines reach the workers. A
    // worker going to sleep looks for jobs for a little while after it
    // announced itself instead (and the waiter runs whatever is left).
    if (m_IdleWorkers.load(std::memory_order_relaxed) > 0 && m_SpinningWorkers.load(std::memory_order_relaxed) == 0)
        WakeIdleWorkers(index + 1 - group.NextJobIndex());
    return true;
}

void JobScheduler::WakeIdleWorkers(int unclaimedJobs)
{
    int32_t wanted = unclaimedJobs - m_SpinningWorkers.load(std::memory_order_relaxed);
    if (wanted <= 0)
        return;
    int32_t idle = m_IdleWorkers.load(std::memory_order_relaxed);
    int32_t taken;
    do
    {
        taken = idle < wanted ? idle : wanted;
        if (taken <= 0)
            return;
    } while (!m_IdleWorkers.compare_exchange_weak(idle, idle - taken, std::memory_order_acq_rel,
                                                  std::memory_order_relaxed));
    // The woken count as looking from now on, so that the next submissions
    // leave them the jobs instead of waking more.
    m_SpinningWorkers.fetch_add(taken, std::memory_order_relaxed);
    m_WakeSignal.Signal(taken);
}

bool JobScheduler::WithdrawIdleAnnouncement()
{
    int32_t idle = m_IdleWorkers.load(std::memory_order_relaxed);
    while (idle > 0)
    {
        if (m_IdleWorkers.compare_exchange_weak(idle, idle - 1, std::memory_order_acq_rel,
                                                std::memory_order_relaxed))
            return true;
    }
    return false;
}

bool JobScheduler::HasUnclaimedJob() const
{
    for (int i = 0; i < m_GroupCount; ++i)
    {
        if (Unclaimed(m_Groups[i]) > 0)
            return true;
    }
    return false;
}

bool JobScheduler::SpinUntilJobAppears(uint32_t microseconds) const
{
    SpinWait spin(microseconds, kYieldAfterMicroseconds);
    while (spin.Spin(kPausesBetweenLooks))
    {
        if (m_Quit.load(std::memory_order_relaxed) || HasUnclaimedJob())
            return true;
    }
    return false;
}

bool JobScheduler::ClaimJobInGroup(JobGroup& group, JobEntry& job)
{
    for (;;)
    {
        uint64_t claim = group.nextClaim.load(std::memory_order_acquire);
        int32_t index = static_cast<int32_t>(claim);
        // Pairs with the fence of the waiter taking jobs from the other end.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (index >= group.jobCount.load(std::memory_order_acquire))
            return false;
        if (group.nextClaim.compare_exchange_strong(claim, claim + 1))
        {
            job = group.jobs[index];
            return true;
        }
    }
}

int32_t JobScheduler::ClaimLastJobsInGroup(JobGroup& group, int32_t wanted, int32_t& first)
{
    // Only the waiter moves the end back, and no job is submitted any more:
    // the end is its own to lower. After the fence no claim from the front
    // passes the new end, and a claim that read the old end can only take
    // the job the front stood at: the compare-and-swap decides that one.
    int32_t end = group.jobCount.load(std::memory_order_relaxed);
    int32_t start = end - wanted;
    group.jobCount.store(start, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    uint64_t claim = group.nextClaim.load(std::memory_order_relaxed);
    int32_t next = static_cast<int32_t>(claim);
    if (next < start)
    {
        first = start;
        return wanted;
    }
    if (next >= end)
    {
        group.jobCount.store(end, std::memory_order_relaxed);
        return 0;
    }
    int32_t contended = next;
    first = group.nextClaim.compare_exchange_strong(claim, claim + 1) ? contended : contended + 1;
    // Every job is claimed now: the end goes back to where the front stands.
    group.jobCount.store(contended + 1, std::memory_order_relaxed);
    return end - first;
}

bool JobScheduler::TakeFromCurrentGroup(int currentGroup, JobEntry& job)
{
    return currentGroup >= 0 && currentGroup == m_ActiveGroup.load(std::memory_order_relaxed) &&
           ClaimJobInGroup(m_Groups[currentGroup], job);
}

bool JobScheduler::SearchForJob(int& currentGroup, JobEntry& job)
{
    AdaptiveMutex::AutoLock lock(m_Lock);
    if (currentGroup >= 0)
        m_Groups[currentGroup].attachedWorkers.fetch_sub(1, std::memory_order_relaxed);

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
        m_Groups[found].attachedWorkers.fetch_add(1, std::memory_order_relaxed);
        m_ActiveGroup.store(found, std::memory_order_relaxed);
    }
    currentGroup = found;
    return found >= 0;
}

void JobScheduler::RunJob(const JobEntry& job)
{
    void* value = job.function(job.userData);
    if (job.result != nullptr)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        *job.result = value;
    }
}

void JobScheduler::FinishJobs(JobGroup& group, int32_t count)
{
    if (count == 0)
        return;
    // Release: the results are visible to the waiter that sees the count.
    if (group.pending.fetch_sub(count) - count != 0)
        return;
    if (group.waiterSleeping.load() != 0)
        FutexWake(group.pending, 1);
}

void JobScheduler::WaitUntilFinished(JobGroup& group)
{
    SpinWait spin(kWaiterSpinMicroseconds);
    while (group.pending.load(std::memory_order_acquire) != 0)
    {
        if (spin.Spin())
            continue;
        // Announce the sleep, then look once more: the finisher that brings
        // the count to 0 either sees the announcement or is seen here.
        group.waiterSleeping.store(1);
        int32_t pending = group.pending.load();
        if (pending != 0 && !FutexWait(group.pending, pending))
            sched_yield();
        group.waiterSleeping.store(0, std::memory_order_relaxed);
    }
}

bool JobScheduler::WaitInCurrentGroup(int currentGroup) const
{
    const JobGroup& group = m_Groups[currentGroup];
    SpinWait spin(kWorkerSpinMicroseconds, kYieldAfterMicroseconds);
    while (spin.Spin(kPausesBetweenLooks))
    {
        if (m_Quit.load(std::memory_order_relaxed))
            return false;
        // Done, or waited for: it will get no more jobs.
        if (currentGroup != m_ActiveGroup.load(std::memory_order_relaxed) ||
            group.pending.load(std::memory_order_relaxed) <= 0)
            return false;
        if (Unclaimed(group) > 0)
            return true;
        if (HasUnclaimedJob())
            return false;
    }
    return false;
}

void JobScheduler::RunWorker()
{
    int currentGroup = -1;
    // Jobs finished in a row in one group are counted off it together, before
    // the worker waits for more or looks for work elsewhere.
    int32_t finished = 0;
    bool spinning = false;
    JobEntry job;
    while (!m_Quit.load(std::memory_order_relaxed))
    {
        if (TakeFromCurrentGroup(currentGroup, job))
        {
            if (spinning)
            {
                spinning = false;
                m_SpinningWorkers.fetch_sub(1, std::memory_order_relaxed);
            }
            RunJob(job);
            ++finished;
            continue;
        }
        if (currentGroup >= 0)
            FinishJobs(m_Groups[currentGroup], finished);
        finished = 0;

        if (!spinning)
        {
            spinning = true;
            m_SpinningWorkers.fetch_add(1, std::memory_order_relaxed);
        }
        if (currentGroup >= 0)
        {
            // While its submitter is still adding jobs, a group runs dry now
            // and then: wait for more in it, without the lock.
            if (WaitInCurrentGroup(currentGroup))
                continue;
            // Moving on from a group needs no lock.
            m_Groups[currentGroup].attachedWorkers.fetch_sub(1, std::memory_order_relaxed);
            currentGroup = -1;
        }

        if (SpinUntilJobAppears(kWorkerSpinMicroseconds))
        {
            // Jobs of the active group are taken one at a time without the
            // lock or attaching to the group, so that workers that are merely
            // looking do not queue at the lock for every small group; jobs
            // elsewhere are searched for under the lock.
            JobGroup& active = m_Groups[m_ActiveGroup.load(std::memory_order_relaxed)];
            bool claimed = ClaimJobInGroup(active, job);
            if (!claimed && !SearchForJob(currentGroup, job))
                continue;
            spinning = false;
            m_SpinningWorkers.fetch_sub(1, std::memory_order_relaxed);
            // Found work: wake whom the rest of the group's jobs need.
            JobGroup& group = claimed ? active : m_Groups[currentGroup];
            WakeIdleWorkers(Unclaimed(group));
            RunJob(job);
            if (claimed)
                FinishJobs(active, 1);
            else
                finished = 1;
            continue;
        }
        spinning = false;
        m_SpinningWorkers.fetch_sub(1, std::memory_order_relaxed);

        // Announce the sleep, then keep looking a little longer: a job whose
        // submitter did not see the announcement is seen here, once its
        // stores have left the submitter's processor.
        m_IdleWorkers.fetch_add(1);
        if (SpinUntilJobAppears(kAnnouncedSpinMicroseconds) && WithdrawIdleAnnouncement())
            continue;
        m_WakeSignal.Wait();
        // Whoever woke this worker counted it as looking.
        spinning = true;
    }
    if (currentGroup >= 0)
        FinishJobs(m_Groups[currentGroup], finished);
}

void* JobScheduler::WorkerLoop(void* argument)
{
    static_cast<JobScheduler*>(argument)->RunWorker();
    return nullptr;
}

void* JobScheduler::FirstWorkerLoop(void* argument)
{
    JobScheduler& scheduler = *static_cast<JobScheduler*>(argument);
    for (int i = 1; i < scheduler.m_WorkerCount && !scheduler.m_Quit.load(std::memory_order_relaxed); ++i)
        scheduler.StartWorker(i, &JobScheduler::WorkerLoop);
    scheduler.RunWorker();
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
    // The waiter's own 1 and the reserved jobs that were never submitted.
    int32_t unused = 1 + group.jobArraySize - group.jobCount.load(std::memory_order_relaxed);
    if (group.pending.fetch_sub(unused) - unused != 0)
    {
        m_ActiveGroup.store(groupID, std::memory_order_relaxed);
        // The waiter takes jobs from the end, the workers from the front, so
        // that they meet only at the last job. It takes a share of what is
        // left at a time, smaller as the group drains, so that reaching for
        // the front (which the workers keep changing) is paid once per share.
        int32_t ranHere = 0;
        for (;;)
        {
            int32_t left = Unclaimed(group);
            if (left <= 0)
                break;
            int32_t share = left / (2 * (m_WorkerCount + 1));
            int32_t first = 0;
            int32_t claimed = ClaimLastJobsInGroup(group, share < 1 ? 1 : share, first);
            if (claimed == 0)
                break;
            for (int32_t index = first + claimed - 1; index >= first; --index)
                RunJob(group.jobs[index]);
            ranHere += claimed;
        }
        if (group.pending.fetch_sub(ranHere) - ranHere != 0)
            WaitUntilFinished(group);
    }
    group.pending.store(-1);
}

void CreateJobScheduler()
{
    CreateJobScheduler(GetUsableProcessorCount() - 1);
}

void CreateJobScheduler(int workerCount)
{
    if (g_Scheduler != nullptr)
        return;
    static const bool s_ForkHandled = pthread_atfork(nullptr, nullptr, &ForgetTheParentsSchedulerInAForkedChild) == 0;
    (void)s_ForkHandled;
    const int workers = std::clamp(workerCount, 0, int(JobScheduler::kMaxWorkers));
    g_Scheduler = new JobScheduler(workers, JobScheduler::kGroupCount, -1, JobScheduler::WorkerStart::kAtFirstGroup);
}

void DestroyJobScheduler()
{
    delete g_Scheduler;
    g_Scheduler = nullptr;
}

JobScheduler& GetJobScheduler()
{
    return *g_Scheduler;
}

bool IsJobSchedulerCreated()
{
    return g_Scheduler != nullptr;
}
