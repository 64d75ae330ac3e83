#pragma once
// An operation the preload manager runs: one part on the loading thread, an
// optional activation on the main thread, then completion. Its priority,
// progress and complete flag are read across the two threads; whoever
// completes it stores the final progress before the complete flag.

#include <atomic>

#include "Runtime/Assets/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsComplete() const override { return m_Complete.load(); }
    float GetProgressFraction() const override { return m_Progress.load(); }
    int GetQueuePriority() const override { return m_Priority.load(); }
    void SetQueuePriority(int priority) override { m_Priority.store(priority); }

    // The loading thread's part.
    virtual void RunOnLoadingThread() = 0;
    // The main thread's part (the activation), after RunOnLoadingThread.
    virtual void FinishOnMainThread() = 0;
    virtual bool NeedsMainThreadFinish() const = 0;
    // The next per-frame update then blocks until the queue is empty.
    virtual bool RequiresImmediateCompletion() const = 0;

protected:
    void SetProgress(float progress) { m_Progress.store(progress); }
    // The final progress, then the complete flag (sequentially consistent stores).
    void SetComplete(float finalProgress)
    {
        m_Progress.store(finalProgress);
        m_Complete.store(true);
    }

private:
    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_Complete{false};
    std::atomic<float> m_Progress{0.0f};
};
