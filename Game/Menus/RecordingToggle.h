#pragma once
// RecordingToggle: the on/off switch of the gameplay-video recording setting; hidden where the
// device cannot record (outside the editor).
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class RecordingToggle : public BaseBehaviour
{
    MANAGED_CLASS(RecordingToggle, BaseBehaviour)
public:
    static constexpr const char* kOnName = "On";
    static constexpr const char* kOffName = "Off";

    managed::Ref<ZelvoEngine::GameObject> onObject;
    managed::Ref<ZelvoEngine::GameObject> offObject;

    void Start();
    void Show(bool on);
    // Flips and stores the setting.
    void OnPressed();
};
}  // namespace Game
