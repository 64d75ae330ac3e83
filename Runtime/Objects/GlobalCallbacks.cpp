#include "Runtime/Objects/GlobalCallbacks.h"

void CallbackArray::Register(GlobalCallback callback)
{
    if (callback == nullptr)
        return;
    for (GlobalCallback& slot : m_Callbacks)
    {
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(GlobalCallback callback)
{
    for (GlobalCallback& slot : m_Callbacks)
        if (slot == callback)
            slot = nullptr;
}

void CallbackArray::Invoke() const
{
    // Slots are read as the calls go: a callback that unregisters itself only empties its slot.
    for (int i = 0; i < kMaxCallbacks; ++i)
        if (GlobalCallback callback = m_Callbacks[i])
            callback();
}

GlobalCallbacks& GetGlobalCallbacks()
{
    static GlobalCallbacks callbacks;
    return callbacks;
}
