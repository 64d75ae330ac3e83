#pragma once
// The reference-counted base of every background operation and of the
// requests script code holds. The creator holds the first reference; the
// preload queue holds another while the operation is queued. A completion
// callback, bound to an engine object by instance ID, runs on the main thread
// when the operation completes (a waiting coroutine resumes this way).

#include <atomic>
#include <cstdint>

class Object;

class AsyncOperation
{
public:
    typedef void (*CompletionCallback)(Object* object, void* userData);
    typedef void (*CompletionCleanup)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsComplete() const = 0;
    // 0 to 1.
    virtual float GetProgressFraction() const = 0;
    virtual int GetQueuePriority() const { return 0; }
    virtual void SetQueuePriority(int priority) { (void)priority; }
    virtual bool IsActivationAllowed() const { return true; }
    virtual void SetActivationAllowed(bool allowed) { (void)allowed; }

    // Any thread. The last Release deletes the operation.
    void Retain();
    void Release();
    int GetRetainCount() const { return m_RefCount.load(); }

    // Main thread. The object is kept as its instance ID; all null clears the callback.
    void SetCompletionCallback(CompletionCallback callback, Object* object, void* userData, CompletionCleanup cleanup);
    bool HasCompletionCallback() const { return m_Callback != nullptr; }
    // Calls the callback when its object still exists (loading it if needed), then
    // the cleanup, then forgets both. Nothing without a callback.
    void InvokeCompletionCallback();
    // The cleanup without the callback, then forgets both.
    void DropCompletionCallback();

protected:
    // Only Release deletes.
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int32_t> m_RefCount{1};
    CompletionCallback m_Callback = nullptr;
    CompletionCleanup m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_ObjectInstanceID = 0;
};
