#pragma once
// MaterialColorOverride: gives its renderer a copy of a source material of its own, whose colour
// property ApplyTint sets to the tint.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class MaterialColorOverride : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MaterialColorOverride, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kDefaultProperty = "_Color";

    managed::Ref<ZelvoEngine::Material> SourceMaterial;
    managed::Ref<managed::String> PropertyName;
    ZelvoEngine::Color Tint{1, 1, 1, 1};
    managed::Ref<ZelvoEngine::Renderer> TargetRenderer;
    managed::Ref<ZelvoEngine::Material> MaterialInstance;

    void Construct();
    void Awake();
    void ApplyTint();
};
}  // namespace Game
