#pragma once
// TerrainMarker: marks the terrain's child objects; it holds nothing and does nothing.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class TerrainMarker final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TerrainMarker, ZelvoEngine::MonoBehaviour)
};
}  // namespace Game
