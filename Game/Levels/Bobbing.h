#pragma once
// Bobbing: moves its object to and fro around the place it had in its first frame, along
// `amplitude`, at `frequency` radians a second of game time.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class Bobbing : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Bobbing, ZelvoEngine::MonoBehaviour)
public:
    ZelvoEngine::Vector3 amplitude;
    float frequency = 0;
    ZelvoEngine::Vector3 origin;
    float elapsed = 0;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;

    void Start();
    void Update();
};
}  // namespace Game
