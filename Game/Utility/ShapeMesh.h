#pragma once
// ShapeMesh: the filled shape of the shape path on its object, with a rim of the outline behind
// it (0.25 further along +z, as the camera looks). Building again replaces both.
#include "Game/Utility/ShapeMeshBuilder.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
class ShapeMesh final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ShapeMesh, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kRimHolderName = "ShapeRim";

    managed::Ref<ZelvoEngine::Material> fillMaterial;     // unset leaves the renderer's material alone
    managed::Ref<ZelvoEngine::Material> outlineMaterial;  // unset builds no rim
    float outlineWidth = 0;                               // half-width on each side of the outline
    managed::Ref<ShapePath> path;
    managed::Ref<ZelvoEngine::GameObject> fillObject;
    managed::Ref<ZelvoEngine::GameObject> outlineObject;

    // Nothing without a shape path on the object, and no rim without a fill.
    void Build();
    void DestroyFill();

private:
    void BuildRim();
};
}  // namespace Game
