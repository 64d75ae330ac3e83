#pragma once
// ZelvoEngine.Renderer: the base of every component that draws: visibility, materials, shadows,
// bounds and sorting. Every member is an internal call. The materials travel as engine-object
// proxies: the material class belongs to the rendering API, which builds on this library.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Bounds.h"

namespace ZelvoEngine
{
class Renderer : public Component
{
    MANAGED_CLASS(Renderer, Component)
public:
    bool get_enabled();
    void set_enabled(bool value);
    void set_castShadows(bool value);
    void set_receiveShadows(bool value);

    // The first material, made this renderer's own copy first when it is shared.
    managed::Ref<Object> get_material();
    // Slot 0 takes the material; a renderer without materials gets one slot.
    void set_material(managed::Ref<Object> value);
    // The first material as it is; null without materials.
    managed::Ref<Object> get_sharedMaterial();
    void set_sharedMaterial(managed::Ref<Object> value);
    // A new array of every slot, null for empty ones.
    managed::Ref<managed::Array<managed::Ref<Object>>> get_sharedMaterials();
    // One slot per element; null empties the list.
    void set_sharedMaterials(managed::Ref<managed::Array<managed::Ref<Object>>> value);
    // As sharedMaterials, but null raises NullReferenceException.
    void set_materials(managed::Ref<managed::Array<managed::Ref<Object>>> value);

    // The world-space box of what the renderer draws.
    Bounds get_bounds();
    void INTERNAL_get_bounds(Bounds* value);

    void set_sortingLayerName(managed::Ref<managed::String> value);
    int32_t get_sortingLayerID();
    void set_sortingLayerID(int32_t value);
    // Kept as a signed 16-bit value: larger values wrap.
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
};
}  // namespace ZelvoEngine
