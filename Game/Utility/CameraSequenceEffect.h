#pragma once
// CameraSequenceEffect: the camera's sequence effect. It starts disabled; enabling it plays the
// sequence. For now it plays nothing: it finishes on its first frame enabled, disables itself and
// calls the completion listeners added since it last finished (each is called once).
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CameraSequenceEffect : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CameraSequenceEffect, ZelvoEngine::MonoBehaviour)
public:
    using Callback = managed::Delegate<void()>;

    managed::Ref<Callback> completed;

    void Awake() { set_enabled(false); }
    void Update();
    void AddCompletedListener(managed::Ref<Callback> callback) { completed = Callback::Combine(completed, callback); }
};
}  // namespace Game
