// A program whose first allocation comes from several threads at once: they are started before
// the memory manager exists (starting a thread and meeting at a barrier allocate nothing), then
// every one of them takes the manager and allocates, grows and frees blocks through it at the same
// moment. All of them must find the one manager, and every block must go back to the allocator
// that made it (a second manager would lose track of the first one's blocks).

#include <pthread.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"

namespace
{
constexpr int kThreads = 16;
constexpr int kRounds = 200;

pthread_barrier_t g_Start;
MemoryManager* g_Seen[kThreads];
bool g_ContentsKept[kThreads];

void* Run(void* argument)
{
    const int index = int(reinterpret_cast<intptr_t>(argument));
    pthread_barrier_wait(&g_Start);
    g_Seen[index] = &GetMemoryManager();
    AttachThreadToMemoryManager();
    bool kept = true;
    for (int round = 0; round < kRounds && kept; ++round)
    {
        auto* block = static_cast<unsigned char*>(AllocateWithLabel(size_t(64 + round), 16, kMemDefault));
        std::memset(block, index, size_t(64 + round));
        block = static_cast<unsigned char*>(ReallocateWithLabel(block, size_t(70000 + round), 16, kMemDefault));
        for (int i = 0; i < 64 + round; ++i)
            kept = kept && block[i] == index;
        FreeWithLabel(block, kMemDefault);
    }
    g_ContentsKept[index] = kept;
    DetachThreadFromMemoryManager();
    return nullptr;
}
}  // namespace

int main()
{
    pthread_barrier_init(&g_Start, nullptr, kThreads);
    pthread_t threads[kThreads];
    for (int i = 0; i < kThreads; ++i)
        if (pthread_create(&threads[i], nullptr, Run, reinterpret_cast<void*>(intptr_t(i))) != 0)
        {
            std::fprintf(stderr, "thread %d could not be started\n", i);
            return 2;
        }
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    pthread_barrier_destroy(&g_Start);
    int failures = 0;
    for (int i = 0; i < kThreads; ++i)
    {
        if (g_Seen[i] != g_Seen[0])
        {
            std::fprintf(stderr, "thread %d found another memory manager than thread 0\n", i);
            ++failures;
        }
        if (!g_ContentsKept[i])
        {
            std::fprintf(stderr, "thread %d lost the contents of a grown block\n", i);
            ++failures;
        }
    }
    if (&GetMemoryManager() != g_Seen[0])
    {
        std::fprintf(stderr, "the main thread found another memory manager\n");
        ++failures;
    }
    if (failures == 0)
        std::printf("%d threads shared one memory manager from its first use\n", kThreads);
    return failures == 0 ? 0 : 1;
}
