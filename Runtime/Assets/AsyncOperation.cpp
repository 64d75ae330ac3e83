/*
 * Counts references atomically and keeps at most one completion callback. Invoking and dropping
 * both copy the callback's fields to locals and clear them before running outside code, so a
 * second call finds nothing to do.
 */
#include "Runtime/Assets/AsyncOperation.h"

#include "Runtime/Objects/Object.h"

void AsyncOperation::Retain()
{
    m_RefCount.fetch_add(1, std::memory_order_seq_cst);
}

void AsyncOperation::Release()
{
    // fetch_sub returns the count from before the subtraction, so 1 means this call gave up the
    // last reference.
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}

void AsyncOperation::SetCompletionCallback(CompletionCallback callback, Object* object, void* userData,
                                           CompletionCleanup cleanup)
{
    m_Callback = callback;
    m_ObjectInstanceID = object != nullptr ? object->GetInstanceID() : 0;
    m_UserData = userData;
    m_Cleanup = cleanup;
}

void AsyncOperation::InvokeCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    const CompletionCallback callback = m_Callback;
    const CompletionCleanup cleanup = m_Cleanup;
    void* userData = m_UserData;
    const int32_t instanceID = m_ObjectInstanceID;
    // Forgotten first: the callback may release the last other reference or set a new callback.
    SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    if (Object* object = ResolveInstanceID(instanceID))
        callback(object, userData);
    // Runs even when the object is gone, because the user data still has to be released.
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::DropCompletionCallback()
{
    if (m_Callback == nullptr)
        return;
    const CompletionCleanup cleanup = m_Cleanup;
    void* userData = m_UserData;
    SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    if (cleanup != nullptr)
        cleanup(userData);
}
