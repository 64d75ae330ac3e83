#pragma once
// LineConnector: a straight black line (a rope, a tether) from a point on its own object to a point
// on another transform, kept in place every frame.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class LineConnector : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LineConnector, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::Material> lineMaterial;
    ZelvoEngine::Vector3 startOffset;
    ZelvoEngine::Vector3 endOffset;
    managed::Ref<ZelvoEngine::Transform> endTransform;
    managed::Ref<ZelvoEngine::LineRenderer> line;
    // The two points as last set (the line renderer keeps no readable points).
    ZelvoEngine::Vector3 startPoint;
    ZelvoEngine::Vector3 endPoint;

    void Awake();
    void Start();
    void Update();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
};
}  // namespace Game
