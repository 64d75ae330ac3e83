#pragma once
// Turns the backend's touch batches into touch objects and delivers them: a
// touch that comes down is given to the frontmost view of the key window under
// it (the topmost modal view when that lies behind it) and counted as a tap, later changes update it, touches that did not
// change are stationary, and each batch goes to the views in the order began,
// moved, ended, cancelled with the event of all touches. A touch that comes
// down where a tap recognizer takes taps belongs to the recognizer: no view
// sees it, and it is recognised when it ends near where it began (a drag is
// not a tap). A touch is forgotten once its end was delivered. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/TapCounter.h"
#include "Platform/UIKit/Touch.h"

namespace uikit
{
class Window;

class TouchDispatcher
{
public:
    // More contacts than any screen reports; further ones are dropped.
    static constexpr size_t kMaxActiveTouches = 256;
    // How far (points) a finger may move between down and up for a tap.
    static constexpr double kTapSlop = 10.0;

    // Null window: every touch is forgotten and nothing is delivered.
    void Dispatch(const std::vector<TouchInput>& inputs, double timestamp, Window* window);
    size_t GetActiveTouchCount() const { return m_Active.size(); }

private:
    struct ActiveTouch
    {
        int64_t source = 0;
        Point start;
        std::shared_ptr<Touch> touch;
        // A tap recognizer takes the touch, not the views.
        bool forRecognizer = false;
    };

    ActiveTouch* Find(int64_t source);
    // The touch the input changes, or null when the input is dropped.
    Touch* Apply(const TouchInput& input, double timestamp, Window& window);
    void Deliver(const std::vector<std::shared_ptr<Touch>>& changed, const TouchEvent& event, Window& window);
    void ForgetFinished();
    // Takes the recognizers' touches out of the batch; those that end as taps are returned.
    std::vector<std::shared_ptr<Touch>> TakeRecognizerTouches(std::vector<std::shared_ptr<Touch>>& changed);
    static void Recognize(const std::vector<std::shared_ptr<Touch>>& taps, Window& window);

    std::vector<ActiveTouch> m_Active;
    TapCounter m_Taps;
};
}  // namespace uikit
