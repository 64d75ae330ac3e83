#pragma once
// Boost4Panel: the in-level panel around the boost-4 button (the solution reveal). When the level
// offers the boost the button is enabled and shows the stock; otherwise it is disabled, covered and
// its highlight plays. It forwards its buttons' codes to the director and turns the back key into
// the return to building (29), also while hidden.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class Boost4Panel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Boost4Panel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kBackKey = 27;
    static constexpr int32_t kBackEvent = 29;
    static constexpr const char* kCoverName = "Cover";
    static constexpr const char* kCountName = "Count";
    static constexpr const char* kCountShadowName = "CountShadow";

    managed::Ref<ZelvoEngine::GameObject> button;
    managed::Ref<ZelvoEngine::GameObject> highlight;

    void OnButtonEvent(int32_t code);
    // Hides the panel, then sends the interface event. Two names: widgets bind either.
    void HideAndSend(int32_t code);
    void CloseAndSend(int32_t code);

    void Awake();
    void Start();
    void OnDestroy();
};
}  // namespace Game
