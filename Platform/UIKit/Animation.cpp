/*
 * Applies view changes at once, records each animation with its start time and hands the
 * completion to the main run loop. The record list is shared by all callers and grows until
 * ClearStartedAnimations empties it. Without a shared application the clock reads 0.
 */
#include "Platform/UIKit/Animation.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/RunLoop.h"

namespace uikit
{
namespace
{
std::vector<AnimationRecord>& Started()
{
    static auto* started = new std::vector<AnimationRecord>();
    return *started;
}
}  // namespace

RunLoop* GetMainRunLoop()
{
    Application* application = Application::Shared();
    return application != nullptr ? &application->GetRunLoop() : nullptr;
}

double AnimationClockNow()
{
    RunLoop* loop = GetMainRunLoop();
    return loop != nullptr ? loop->Now() : 0.0;
}

void Animate(const std::string& name, double duration, const std::function<void()>& changes,
             std::function<void(bool)> completion)
{
    // Recorded before the changes run, so an animation started inside them comes later in the
    // list.
    Started().push_back(AnimationRecord{name, duration, AnimationClockNow()});
    if (changes)
        changes();
    if (!completion)
        return;
    RunLoop* loop = GetMainRunLoop();
    if (loop == nullptr)
    {
        completion(true);
        return;
    }
    loop->PerformAfterDelay([completion]() { completion(true); }, duration);
}

const std::vector<AnimationRecord>& GetStartedAnimations() { return Started(); }

void ClearStartedAnimations() { Started().clear(); }
}  // namespace uikit
