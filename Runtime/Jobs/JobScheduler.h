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
//
// Workers that run out of jobs spin for a short while before they sleep
// (yielding the processor now and then), so a stream of groups finds them
// awake; a worker looking for jobs takes those of the active group without
// the lock. Sleeping workers are woken in batches, only as many as there are
// unclaimed jobs: the submitter wakes one when none is awake to look, and
// each worker that wakes and finds more jobs than there are workers looking
// wakes the rest it needs in one call. The waiter takes shares of its
// group's jobs from the end while the workers claim from the front.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/AdaptiveMutex.h"
#include "Runtime/Core/LightweightSemaphore.h"

class Thread;

typedef void* (*JobFunction)(void* userData);

struct JobEntry
{
    JobFunction function;
    void* userData;
    void** result; // may be null
};

// The counters that different threads change often sit on cache lines of
// their own, so that claiming, finishing and submitting do not slow each
// other down.
struct JobGroup
{
    // -1 free. While reserved: 1 until the waiter arrives, plus the reserved
    // jobs not yet finished (a job not submitted by the time of the wait is
    // taken off then). It reaches 0 exactly once, when the group is done.
    alignas(64) std::atomic<int32_t> pending{-1};
    // Set while the waiter sleeps on pending.
    std::atomic<int32_t> waiterSleeping{0};

    // The first job not yet claimed (low 32 bits) and the number of times
    // the group was reserved (high 32 bits); each claim is a compare-and-swap
    // here. A claim begun in one reservation cannot succeed in the next.
    alignas(64) std::atomic<uint64_t> nextClaim{0};
    JobEntry* jobs = nullptr;

    int32_t NextJobIndex() const { return static_cast<int32_t>(nextClaim.load(std::memory_order_relaxed)); }

    // Written by the submitting thread only.
    alignas(64) std::atomic<int32_t> jobCount{0};
    int32_t jobArraySize = 0;     // the maximum given to BeginGroup
    int32_t jobArrayCapacity = 0; // only grows
    // Workers that took their last job from this group on the searching
    // path: they attach under the scheduler lock, and may move on without it.
    std::atomic<int32_t> attachedWorkers{0};
};

class JobScheduler
{
public:
    static constexpr int kMaxWorkers = 128;
    static constexpr int kGroupCount = 16;
    // How long a worker without jobs keeps looking before it sleeps, and a
    // waiter whose jobs run elsewhere before it sleeps.
    static constexpr uint32_t kWorkerSpinMicroseconds = 50;
    static constexpr uint32_t kWaiterSpinMicroseconds = 20;
    // A worker without jobs that spins longer than this also yields the
    // processor now and then.
    static constexpr uint32_t kYieldAfterMicroseconds = 5;
    // How long a worker that announced it goes to sleep still looks.
    static constexpr uint32_t kAnnouncedSpinMicroseconds = 2;
    // A spinning worker looks at the groups after this many processor
    // pauses: looking all the time would keep pulling the cache lines the
    // submitter is writing away from it.
    static constexpr uint32_t kPausesBetweenLooks = 8;

    // When the workers start: at once, or when the first group begins (a
    // process that never runs jobs then never makes their threads).
    enum class WorkerStart
    {
        kNow,
        kAtFirstGroup
    };

    // A negative base processor leaves the workers' preferred processor at -1.
    JobScheduler(int workerCount, int groupCount, int baseProcessor, WorkerStart start = WorkerStart::kNow);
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

    int TryBeginGroup(int maxJobCount, bool relaxed);
    void ReserveJobArray(JobGroup& group, int maxJobCount);
    // Wakes sleeping workers for the unclaimed jobs that the workers already
    // looking cannot take: all it needs in one call.
    void WakeIdleWorkers(int unclaimedJobs);
    // False when a waker already counted on this worker: its wake-up is on
    // the way, and the worker must take it.
    bool WithdrawIdleAnnouncement();
    bool HasUnclaimedJob() const;
    // True as soon as a job is there to take (or the scheduler quits).
    bool SpinUntilJobAppears(uint32_t microseconds) const;
    // Claims the first unclaimed job (workers).
    bool ClaimJobInGroup(JobGroup& group, JobEntry& job);
    // Claims up to `wanted` of the last unclaimed jobs (the waiter, once it
    // submits no more); returns how many, from `first` on.
    static int32_t ClaimLastJobsInGroup(JobGroup& group, int32_t wanted, int32_t& first);
    // Spins while the worker's group may still get jobs and no other group
    // has any; true when jobs appeared in it.
    bool WaitInCurrentGroup(int currentGroup) const;
    // The fast path: a claim in the worker's group while it is the active
    // one, without the lock.
    bool TakeFromCurrentGroup(int currentGroup, JobEntry& job);
    // The searching path, under the lock: every group once, from the active
    // one on. The worker's current group becomes the one found, or -1.
    bool SearchForJob(int& currentGroup, JobEntry& job);
    static void RunJob(const JobEntry& job);
    // Counts finished jobs off the group; the count that reaches 0 ends it.
    static void FinishJobs(JobGroup& group, int32_t count);
    static void WaitUntilFinished(JobGroup& group);
    bool IsValidGroupID(int groupID) const { return groupID >= 0 && groupID < m_GroupCount; }

    void RunWorker();
    static void* WorkerLoop(void* scheduler);
    // Starts the other workers (until the scheduler quits), then works.
    static void* FirstWorkerLoop(void* scheduler);
    void StartWorker(int index, void* (*entry)(void* scheduler));
    void StartWorkersOnce();

    // Tests read the sleeping and spinning workers.
    friend struct JobSchedulerProbe;

    JobGroup* m_Groups;
    int32_t m_GroupCount;
    int32_t m_WorkerCount;
    int32_t m_BaseProcessor;
    Thread* m_Workers;
    // Set once, by the thread that starts the workers; read by every BeginGroup.
    std::atomic<bool> m_WorkersStarted{false};
    std::atomic<bool> m_Quit{false};
    // Guards group reservation, the attached-worker counts and the active
    // group on the searching path.
    AdaptiveMutex m_Lock;
    LightweightSemaphore m_WakeSignal;
    // Workers that announced they go to sleep and no waker has counted on yet.
    alignas(64) std::atomic<int32_t> m_IdleWorkers{0};
    // Workers awake and looking for jobs, and workers woken that have not
    // found one yet.
    alignas(64) std::atomic<int32_t> m_SpinningWorkers{0};
    alignas(64) std::atomic<int32_t> m_ActiveGroup{0};
};

// The process's scheduler: processor count - 1 workers (at most 128), 16 groups.
// Its workers start when the first group begins, off the start-up's path.
// A forked child does not share it: it makes its own when asked.
void CreateJobScheduler();
// The same with that many workers (0 to 128): benchmarks compare worker counts.
void CreateJobScheduler(int workerCount);
void DestroyJobScheduler();
JobScheduler& GetJobScheduler();
// Whether CreateJobScheduler has run (and DestroyJobScheduler not since).
bool IsJobSchedulerCreated();
