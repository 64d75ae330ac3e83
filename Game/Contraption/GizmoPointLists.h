#pragma once
// GizmoPointLists: an editor aid holding two lists of points, drawn as small wire spheres (the
// marked ones larger, in red); in the running game it does nothing.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class GizmoPointLists : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(GizmoPointLists, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::List<ZelvoEngine::Vector3>> points = managed::New<managed::List<ZelvoEngine::Vector3>>();
    managed::Ref<managed::List<ZelvoEngine::Vector3>> markedPoints = managed::New<managed::List<ZelvoEngine::Vector3>>();

    void Start() {}
    void Update() {}
    void OnDrawGizmos();
};
}  // namespace Game
