#pragma once
// FloatingFadeText: a text that rises and fades out, then hides itself and goes back to where it
// started. Its alpha starts at 1.2, so it stays solid for 0.2 s before fading over one second.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class TextMesh;
}

namespace Game
{
class FloatingFadeText : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FloatingFadeText, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kStartAlpha = 1.2f;
    static constexpr float kRiseSpeed = 0.5f;

    bool Active = false;
    managed::Ref<ZelvoEngine::TextMesh> Mesh;
    float Alpha = 1;
    ZelvoEngine::Vector3 StartPosition;
    bool Rise = true;

    void OnEnable();
    void Update();
};
}  // namespace Game
