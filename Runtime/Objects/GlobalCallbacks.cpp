#include "Runtime/Objects/GlobalCallbacks.h"

void CallbackArray::Register(GlobalCallback callback)
{
    if (callback == nullptr || m_Count >= kMaxCallbacks)
        return;
    m_Callbacks[m_Count++] = callback;
}

void CallbackArray::Unregister(GlobalCallback callback)
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Callbacks[i] != callback)
            continue;
        for (int j = i + 1; j < m_Count; ++j)
            m_Callbacks[j - 1] = m_Callbacks[j];
        m_Callbacks[--m_Count] = nullptr;
        return;
    }
}

void CallbackArray::Invoke() const
{
    // A callback may unregister itself: take the list as it stands first.
    GlobalCallback callbacks[kMaxCallbacks];
    const int count = m_Count;
    for (int i = 0; i < count; ++i)
        callbacks[i] = m_Callbacks[i];
    for (int i = 0; i < count; ++i)
        callbacks[i]();
}

GlobalCallbacks& GetGlobalCallbacks()
{
    static GlobalCallbacks callbacks;
    return callbacks;
}

void InvokeGlobalCallbackList(int list)
{
    if (list < 0 || list >= GlobalCallbacks::kListCount)
        return;
    GetGlobalCallbacks().lists[list].Invoke();
}
