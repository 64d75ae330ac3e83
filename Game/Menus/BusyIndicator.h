#pragma once
// BusyIndicator: the spinner an online panel shows while the service works. Its spinner child turns
// 3 degrees a frame while shown, whatever the frame time; an optional label shows a text.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BusyIndicator : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BusyIndicator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kSpinnerName = "Spinner";
    static constexpr int32_t kRenderQueue = 3001;

    managed::Ref<managed::String> labelText;
    managed::Ref<ZelvoEngine::GameObject> label;
    managed::Ref<ZelvoEngine::GameObject> spinner;

    void Start();
    void Update();
    void Show();
    void Hide();

private:
    void FindSpinner();
};
}  // namespace Game
