#pragma once
// EditorMarker: a cube drawn in the level editor only, to mark a place for the level's author.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class EditorMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(EditorMarker, ZelvoEngine::MonoBehaviour)
public:
    bool highlighted = false;

    void OnDrawGizmos();
};
}  // namespace Game
