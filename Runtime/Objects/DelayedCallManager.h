#pragma once
// Runs callbacks that belong to an engine object later: after a delay, not
// before the next frame, repeatedly, or at a given point of the frame. Calls
// hold the object's instance ID; a call whose object is gone is dropped with
// its clean-up instead of run. Context index 8.
//
// Each pass (Update with a mask) runs the due calls whose mode shares a bit
// with the mask. A callback may schedule and cancel calls, including the one
// the pass visits next; calls it adds never run in the same pass.

#include <map>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

typedef void (*DelayedCallback)(Object* object, void* userData);
// Releases the user data when the entry is dropped for good.
typedef void (*DelayedCallCleanup)(void* userData);
typedef bool (*DelayedCallMatcher)(void* userData, void* matcherData);

enum DelayedCallMode
{
    kRunFixedStep = 1,
    kRunAfterUpdate = 2,
    kRunFrameStart = 4,
    kWaitNextFrame = 8,
    kRunAfterLevelLoad = 16,
    kRunEndOfFrame = 32,
};

class DelayedCallManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kDelayedCallManagerClassID;

    explicit DelayedCallManager(MemoryLabel label);
    ~DelayedCallManager() override;
    int GetClassIDVirtual() const override { return kClassID; }

    // A delay of 0 or below makes the call due at once; a repeat rate other
    // than 0 makes it repeat.
    void CallDelayed(DelayedCallback callback, PPtr<Object> object, void* userData, DelayedCallCleanup cleanup,
                     int mode, float delay, float repeatRate);
    // Removes the object's entries with that callback (and, with a matcher,
    // whose user data it accepts), running their clean-ups.
    void CancelCallDelayed(int instanceID, DelayedCallback callback, DelayedCallMatcher matcher, void* matcherData);
    void CancelCallDelayedEither(int instanceID, DelayedCallback callbackA, DelayedCallback callbackB);
    // One pass.
    virtual void Update(int mask);
    // Runs every entry's clean-up and empties the queue.
    void ClearAll();

    size_t GetPendingCount() const { return m_CallQueue.size(); }

private:
    struct DelayedCall
    {
        int frame = -1;
        float repeatRate = 0.0f;
        bool repeat = false;
        void* userData = nullptr;
        DelayedCallback callback = nullptr;
        DelayedCallCleanup cleanup = nullptr;
        int objectInstanceID = 0;
        int mode = 0;
        int passStamp = 0;
    };
    typedef std::multimap<float, DelayedCall> CallQueue;

    template <class Predicate>
    void RemoveMatching(Predicate matches);

    CallQueue m_CallQueue;
    CallQueue::iterator m_NextIterator;
    int m_PassCounter = 0;
};

// Null before the global managers are loaded.
DelayedCallManager* GetDelayedCallManager();

void RegisterDelayedCallManagerClass();
