#pragma once
// The generation worker: one thread that sleeps on the queue's semaphore,
// clears the wake flag, links the pending materials in one group, then
// generates every request (applies its values, sends changed inputs to the
// kit, renders, fills the output images) and hands it to integration.

#include <functional>

#include "Runtime/Core/Thread.h"

class ProceduralGenerationQueue;
struct ProceduralWorkItem;

class ProceduralWorker
{
public:
    explicit ProceduralWorker(ProceduralGenerationQueue& queue);
    ~ProceduralWorker();
    ProceduralWorker(const ProceduralWorker&) = delete;
    ProceduralWorker& operator=(const ProceduralWorker&) = delete;

    bool Start();
    // Ends the thread after the pass it is in.
    void Stop();

    // One pass over the queue, on the calling thread.
    void RunOnce();

    // Called with the item in process before it is rendered; tests hold the worker here.
    std::function<void(ProceduralWorkItem&)> beforeGenerate;

private:
    static void* ThreadEntry(void* worker);
    void LinkPending();
    void Generate(ProceduralWorkItem& item);

    ProceduralGenerationQueue& m_Queue;
    Thread m_Thread;
    bool m_Started = false;
};
