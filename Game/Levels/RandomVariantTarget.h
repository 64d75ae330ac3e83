#pragma once
// RandomVariantTarget: receives the variant object that its object's variant group shows.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class RandomVariantTarget : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RandomVariantTarget, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::GameObject> variant;

    void SetVariant(managed::Ref<ZelvoEngine::GameObject> shown) { variant = std::move(shown); }
};
}  // namespace Game
