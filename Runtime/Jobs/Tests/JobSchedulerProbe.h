#pragma once
// Test access to the scheduler's insides: the idle count, the groups' claim
// state, and the claim and reservation steps on their own.

#include "Runtime/Jobs/JobScheduler.h"

struct JobSchedulerProbe
{
    static int IdleWorkers(JobScheduler& scheduler) { return scheduler.m_IdleWorkers.load(); }

    static JobGroup& Group(JobScheduler& scheduler, int index) { return scheduler.m_Groups[index]; }
    static int ActiveGroup(JobScheduler& scheduler) { return scheduler.m_ActiveGroup.load(); }
    static void SetActiveGroup(JobScheduler& scheduler, int index) { scheduler.m_ActiveGroup.store(index); }

    // Places `count` jobs into a group reserved by BeginGroup, as if submitted
    // while no worker took them.
    static void PlaceJobs(JobScheduler& scheduler, int index, int count, JobFunction function, void* userData)
    {
        JobGroup& group = scheduler.m_Groups[index];
        for (int i = 0; i < count; ++i)
            group.jobs[i] = { function, userData, nullptr };
        group.jobCount.store(count);
    }

    // Runs and counts off jobs a test claimed, as a worker would.
    static void FinishClaimed(JobScheduler& scheduler, int index, const JobEntry& job, int count)
    {
        for (int i = 0; i < count; ++i)
            JobScheduler::RunJob(job);
        JobScheduler::FinishJobs(scheduler.m_Groups[index], count);
    }

    static bool ClaimJobInGroup(JobScheduler& scheduler, int index, JobEntry& job)
    {
        return scheduler.ClaimJobInGroup(scheduler.m_Groups[index], job);
    }
    static bool TakeFromCurrentGroup(JobScheduler& scheduler, int currentGroup, JobEntry& job)
    {
        return scheduler.TakeFromCurrentGroup(currentGroup, job);
    }
    static bool SearchForJob(JobScheduler& scheduler, int& currentGroup, JobEntry& job)
    {
        return scheduler.SearchForJob(currentGroup, job);
    }
};
