#pragma once
// TerrainColliderSetup: at start-up, makes the terrain's outline into the closed collider band of
// the terrain's collider child, on the ground layer.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TerrainColliderSetup final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TerrainColliderSetup, ZelvoEngine::MonoBehaviour)
public:
    void Start();
    // Skipped without a collider child, a mesh collider on it, or an outline.
    static void BuildBandCollider(const managed::Ref<ZelvoEngine::GameObject>& root,
                                  const managed::Ref<managed::List<ZelvoEngine::Vector2>>& outline);
};
}  // namespace Game
