#pragma once
// Engine-wide lists of plain callbacks that subsystems register for points of
// the level and start-up sequence (a level was loaded, the previous level was
// destroyed, graphics came up). Each list holds at most six functions; a
// seventh registration is ignored. Main thread.

typedef void (*GlobalCallback)();

class CallbackArray
{
public:
    static constexpr int kMaxCallbacks = 6;

    // Null, and a registration beyond the sixth, are ignored.
    void Register(GlobalCallback callback);
    // Removes the callback's first entry; the others keep their order.
    void Unregister(GlobalCallback callback);
    // In registration order.
    void Invoke() const;
    int GetCount() const { return m_Count; }

private:
    GlobalCallback m_Callbacks[kMaxCallbacks] = {};
    int m_Count = 0;
};

struct GlobalCallbacks
{
    enum
    {
        kLevelWasLoaded = 0,
        kBindingFlush = 1,
        kPreviousLevelDestroyed = 2,
        kGraphicsInitialized = 5,
        kListCount = 6,
    };

    CallbackArray lists[kListCount];
};

GlobalCallbacks& GetGlobalCallbacks();
// Lists outside 0..5 do nothing.
void InvokeGlobalCallbackList(int list);
