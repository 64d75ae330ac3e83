#pragma once
// ResultsSignControl: the level's arrow sign past the goal, on the results screen, is the control it
// looks like: a tap on it does what the results' right button does (Next, or Menu after a set's last
// level). The control lies over the sign where the interface camera sees it, and takes taps once the
// screen's buttons have come up.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelCompleteScreen;
class UiWidget;

class ResultsSignControl : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ResultsSignControl, ZelvoEngine::MonoBehaviour)
public:
    // The level's sign.
    static constexpr const char* kSignName = "Sign";

    void Update();
    // Its widget's message.
    void Press();

private:
    // The button at the right end of the results' button bar as it is laid out now; null before.
    managed::Ref<UiWidget> RightButton() const;
    void CoverSign(bool usable);
};
}  // namespace Game
