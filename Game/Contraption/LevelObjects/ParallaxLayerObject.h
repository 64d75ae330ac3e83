#pragma once
// ParallaxLayerObject: an object that the parallax layers move with its own share of the view's
// horizontal travel.
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
struct ParallaxLayerObject
{
    MANAGED_VALUE_TYPE(ParallaxLayerObject)
    managed::Ref<ZelvoEngine::GameObject> layerObject;
    float factor = 0;
};
}  // namespace Game
