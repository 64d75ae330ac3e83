#pragma once
// SortingLayerSetter: at start, puts its renderer on a sorting layer with a sorting order.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SortingLayerSetter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SortingLayerSetter, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> layerName;
    int32_t order = 0;

    void Construct();
    void Start();
};
}  // namespace Game
