#pragma once
// Named view animations of a duration. The changes apply to the views at once
// (the tree holds the final state, as the presenter's model); the completion
// runs on the main run loop once the duration has passed, or at once without
// a running application. The clock is the main run loop's, which tests advance.

#include <functional>
#include <string>
#include <vector>

namespace uikit
{
class RunLoop;

// The shared application's run loop, or null.
RunLoop* GetMainRunLoop();
// The main run loop's clock in seconds; 0 without one.
double AnimationClockNow();

struct AnimationRecord
{
    std::string name;
    double duration = 0.0;
    double startTime = 0.0;
};

// The completion gets true (finished). It must not outlive what it captures:
// guard it when the views may go first.
void Animate(const std::string& name, double duration, const std::function<void()>& changes,
             std::function<void(bool)> completion = {});
// The animations started so far, oldest first (the presenter's queue).
const std::vector<AnimationRecord>& GetStartedAnimations();
void ClearStartedAnimations();
}  // namespace uikit
