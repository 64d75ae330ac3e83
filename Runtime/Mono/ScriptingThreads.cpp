/*
 * Counts attach requests per native thread in a fixed table, so only a thread's first attach and
 * last detach reach the runtime. Both counted calls find the slot by thread ID under one mutex.
 * ScriptingThreadAttach and ScriptingThreadDetach bypass the table, so their calls are not
 * counted.
 */
#include "Runtime/Mono/ScriptingThreads.h"

#include <mutex>
#include <thread>

#include "Platform/Managed/Thread.h"

namespace scriptingthreads_detail
{
struct AttachSlot
{
    std::thread::id thread;  // default id: free
    managed::Thread* runtimeThread = nullptr;
    int count = 0;
};

struct AttachTable
{
    std::mutex mutex;
    AttachSlot slots[kScriptingAttachSlotCount];
};

AttachTable& GetAttachTable()
{
    // Built on first use, with initialisation that the language makes thread-safe, so the first
    // callers may come from several threads at once.
    static AttachTable s_Table;
    return s_Table;
}
}  // namespace scriptingthreads_detail

using namespace scriptingthreads_detail;

managed::Domain* GetScriptingDomain()
{
    return managed::Domain::GetRoot();
}

managed::Thread* ScriptingThreadAttach(managed::Domain* domain)
{
    return managed::Thread::Attach(domain);
}

void ScriptingThreadDetach(managed::Thread* thread)
{
    managed::Thread::Detach(thread);
}

managed::Thread* AttachCurrentThreadToScripting()
{
    AttachTable& table = GetAttachTable();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The thread's own slot may lie after a free one that an earlier thread left.
    for (AttachSlot& slot : table.slots)
    {
        if (slot.thread == self)
        {
            ++slot.count;
            return slot.runtimeThread;
        }
    }
    for (AttachSlot& slot : table.slots)
    {
        if (slot.thread == std::thread::id())
        {
            slot.thread = self;
            slot.runtimeThread = ScriptingThreadAttach(GetScriptingDomain());
            slot.count = 1;
            return slot.runtimeThread;
        }
    }
    return nullptr;
}

bool DetachCurrentThreadFromScripting()
{
    AttachTable& table = GetAttachTable();
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (AttachSlot& slot : table.slots)
    {
        if (slot.thread != self)
            continue;
        // After two attaches the first detach lowers 2 to 1 and the thread stays attached; the
        // second reaches 0.
        if (--slot.count == 0)
        {
            ScriptingThreadDetach(slot.runtimeThread);
            // Resetting the slot restores the default thread ID, which is what the attach search
            // takes as free.
            slot = AttachSlot();
        }
        return true;
    }
    return false;
}
