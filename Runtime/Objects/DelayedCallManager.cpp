#include "Runtime/Objects/DelayedCallManager.h"

#include <vector>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Objects/ManagerContext.h"

DelayedCallManager::DelayedCallManager(MemoryLabel label) : GlobalGameManager(label)
{
    m_NextIterator = m_CallQueue.end();
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::CallDelayed(DelayedCallback callback, PPtr<Object> object, void* userData,
                                     DelayedCallCleanup cleanup, int mode, float delay, float repeatRate)
{
    DelayedCall call;
    call.frame = (mode & kWaitNextFrame) ? GetCurrentFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = object.GetInstanceID();
    call.mode = mode;
    call.passStamp = m_PassCounter;
    // A delay of exactly 0 is moved a second back so the call is due at once.
    const double time = GetCurrentGameTime() + (delay == 0.0f ? -1.0 : static_cast<double>(delay));
    // Equal keys go after the existing ones, so equal times run in insertion order.
    m_CallQueue.insert(std::make_pair(static_cast<float>(time), call));
}

template <class Predicate>
void DelayedCallManager::RemoveMatching(Predicate matches)
{
    // The clean-ups run after every removal, so one that schedules or cancels
    // calls cannot disturb this walk.
    std::vector<DelayedCall> removed;
    for (CallQueue::iterator it = m_CallQueue.begin(); it != m_CallQueue.end();)
    {
        if (!matches(it->second))
        {
            ++it;
            continue;
        }
        if (it == m_NextIterator)
            ++m_NextIterator;
        removed.push_back(it->second);
        it = m_CallQueue.erase(it);
    }
    for (const DelayedCall& call : removed)
        if (call.cleanup != nullptr && call.userData != nullptr)
            call.cleanup(call.userData);
}

void DelayedCallManager::CancelCallDelayed(int instanceID, DelayedCallback callback, DelayedCallMatcher matcher,
                                           void* matcherData)
{
    RemoveMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == instanceID && call.callback == callback &&
               (matcher == nullptr || matcher(call.userData, matcherData));
    });
}

void DelayedCallManager::CancelCallDelayedEither(int instanceID, DelayedCallback callbackA, DelayedCallback callbackB)
{
    RemoveMatching([&](const DelayedCall& call) {
        return call.objectInstanceID == instanceID && (call.callback == callbackA || call.callback == callbackB);
    });
}

void DelayedCallManager::Update(int mask)
{
    const float now = static_cast<float>(GetCurrentGameTime());
    const int frame = GetCurrentFrameCount();
    ++m_PassCounter;

    CallQueue::iterator it = m_CallQueue.begin();
    while (it != m_CallQueue.end() && it->first <= now)
    {
        m_NextIterator = std::next(it);
        DelayedCall& call = it->second;
        const bool runsNow = (call.mode & mask) != 0 && call.passStamp != m_PassCounter && call.frame <= frame;
        if (runsNow)
        {
            Object* object = Object::IDToPointer(call.objectInstanceID);
            const DelayedCall entry = call;
            if (object == nullptr)
            {
                m_CallQueue.erase(it);
                if (entry.cleanup != nullptr && entry.userData != nullptr)
                    entry.cleanup(entry.userData);
            }
            else if (entry.repeat)
            {
                DelayedCall next = entry;
                // A repeat rate below the float step of the game time leaves the
                // time where it was: the copy waits for the next pass, or the pass
                // would visit it (and any other such entry) without end.
                next.passStamp = m_PassCounter;
                if (entry.mode & kWaitNextFrame)
                    next.frame = GetCurrentFrameCount() + 1;
                const float nextTime = it->first + entry.repeatRate;
                m_CallQueue.insert(std::make_pair(nextTime, next));
                m_CallQueue.erase(it);
                entry.callback(object, entry.userData);
            }
            else
            {
                m_CallQueue.erase(it);
                entry.callback(object, entry.userData);
                if (entry.cleanup != nullptr && entry.userData != nullptr)
                    entry.cleanup(entry.userData);
            }
        }
        // A callback may have cancelled the recorded next entry; cancelling advances it.
        it = m_NextIterator;
    }
    m_NextIterator = m_CallQueue.end();
}

void DelayedCallManager::ClearAll()
{
    CallQueue pending;
    pending.swap(m_CallQueue);
    m_NextIterator = m_CallQueue.end();
    for (auto& entry : pending)
        if (entry.second.cleanup != nullptr && entry.second.userData != nullptr)
            entry.second.cleanup(entry.second.userData);
}

DelayedCallManager* GetDelayedCallManager()
{
    Object* manager = GetManagerFromContext(ManagerContext::kDelayedCallManager);
    if (manager == nullptr || !manager->IsDerivedFrom(kDelayedCallManagerClassID))
        return nullptr;
    return static_cast<DelayedCallManager*>(manager);
}

namespace delayedcallmanager_detail
{
void RegisterClass()
{
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kDelayedCallManagerClassID, kGlobalGameManagerClassID, "DelayedCallManager",
                          sizeof(DelayedCallManager), ProduceObject<DelayedCallManager>, false);
}
}  // namespace delayedcallmanager_detail

void RegisterDelayedCallManagerClass()
{
    RegisterClassCallbacks(kDelayedCallManagerClassID, delayedcallmanager_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
